// The base's flush on a thread of its own (baseflush.h).
#include "baseflush.h"

#include <system_error>

#include "vodex/files/vxfile.h"

namespace VodexCore::VodexFile {

bool CBASEFLUSHER::Start(HANDLE file)
{
    if (!m_thread.joinable()) {
        try {
            m_quit = false;
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_file = file;
    m_asked = true;
    m_cv.notify_all();
    return true;
}

short CBASEFLUSHER::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait(lock, [this] { return !m_asked; });
    const short code = m_code;
    m_code = 0;
    return code;
}

void CBASEFLUSHER::Stop()
{
    if (!m_thread.joinable()) return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return !m_asked; });
        m_quit = true;
        m_cv.notify_all();
    }
    m_thread.join();
    m_code = 0;
}

void CBASEFLUSHER::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_asked || m_quit; });
        if (m_asked) {
            const HANDLE file = m_file;
            lock.unlock();
            const short code = FileFlush(file); // the file layer returns codes, never throws
            lock.lock();
            if (code != 0 && m_code == 0) m_code = code;
            m_asked = false;
            m_cv.notify_all();
        } else if (m_quit) {
            return;
        }
    }
}

} // namespace VodexCore::VodexFile
