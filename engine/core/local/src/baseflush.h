// A flush of the base file on a thread of its own (localio.h): the commit
// that wrote a checkpoint's slice returns while the system writes the slice
// to the disk, and the next slice's commit finds it done. Only the flush
// runs there; every read and write of the base stays on the caller's thread.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include <windows.h>

namespace VodexCore::VodexFile {

class CBASEFLUSHER {
public:
    CBASEFLUSHER() = default;
    ~CBASEFLUSHER() { Stop(); }
    CBASEFLUSHER(const CBASEFLUSHER&) = delete;
    CBASEFLUSHER& operator=(const CBASEFLUSHER&) = delete;

    // Starts a flush of the file (the thread on the first one); false when
    // no thread could be made (the caller then flushes itself).
    bool Start(HANDLE file);
    // Waits for the flush under way: the file layer's code of the flushes
    // since the last wait (0 when none failed, or none ran).
    short Wait();
    // Waits and ends the thread.
    void Stop();

private:
    void Run();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    HANDLE m_file = nullptr;
    bool m_asked = false, m_quit = false;
    short m_code = 0;
};

} // namespace VodexCore::VodexFile
