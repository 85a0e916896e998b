// The base's own writer: a thread that writes the slices of a checkpoint
// into the base and flushes it, so that the commit that made a slice returns
// at once instead of paying for its reads, writes and flush (localio.h).
//
// A slice is a set of logged writes taken out of the committed ones. The
// caller keeps it, unchanged and readable, until it collects the slice's
// result: reads see the base as its file, then the slices in flight (oldest
// first), then the committed and the pending writes make it. The thread only
// reads a slice, and touches nothing else of the base: the lengths, the
// block cache and every change of the file's length stay with the caller.
//
// Slices are written in the order they were handed over, each whole before
// the next (a later slice may hold newer bytes of the same range, and the
// file's bytes between neighbouring extents are read just before they are
// written back). The slices handed over while a flush runs are written
// together and flushed once. A failed write or flush fails the slice it
// belongs to and every slice written with it; the caller puts those back
// under the newer writes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <windows.h>

namespace VodexCore::VodexFile {

class CEXTENTS;

class CBASEFLUSHER {
public:
    CBASEFLUSHER() = default;
    ~CBASEFLUSHER() { Stop(); }
    CBASEFLUSHER(const CBASEFLUSHER&) = delete;
    CBASEFLUSHER& operator=(const CBASEFLUSHER&) = delete;

    // Hands a slice over to be written to the file (neighbours gathered as
    // CEXTENTS::WriteAll says) and flushed; the thread starts on the first
    // one. False when no thread could be made (the caller then writes it).
    bool Hand(HANDLE file, const CEXTENTS* slice, uint32_t maxRun, uint32_t maxGap);
    // Slices handed over and not yet collected.
    size_t InFlight() const { return m_handed; }
    // The result of the oldest slice handed over: true with the file
    // layer's code (0 when written and flushed) once it is done, false while
    // it runs (wait: blocks until it is done). False when none is in flight.
    bool Collect(bool wait, short* code);
    // Waits for every slice and ends the thread.
    void Stop();

private:
    struct JOB {
        const CEXTENTS* slice;
        short code;
        bool done;
    };
    void Run();
    // Writes a slice; the file layer's code.
    short Write(const CEXTENTS& slice);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    HANDLE m_file = nullptr;
    uint32_t m_maxRun = 0, m_maxGap = 0;
    std::deque<JOB> m_jobs; // in the order handed over
    size_t m_started = 0;   // of them, taken by the thread
    size_t m_handed = 0;    // the caller's count of m_jobs
    bool m_quit = false;
    std::vector<uint8_t> m_run; // the thread's buffer of gathered runs
};

} // namespace VodexCore::VodexFile
