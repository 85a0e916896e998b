// The base's own writer (baseflush.h).
#include "baseflush.h"

#include <cstring>
#include <system_error>

#include "extents.h"
#include "vodex/core/vodexerr.h"
#include "vodex/files/vxfile.h"
#include "vodex/files/vxfileio.h"

namespace VodexCore::VodexFile {

bool CBASEFLUSHER::Hand(HANDLE file, const CEXTENTS* slice, uint32_t maxRun, uint32_t maxGap)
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
    m_maxRun = maxRun;
    m_maxGap = maxGap;
    m_jobs.push_back({slice, 0, false});
    ++m_handed;
    m_cv.notify_all();
    return true;
}

bool CBASEFLUSHER::Collect(bool wait, short* code)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_jobs.empty()) return false;
    if (!m_jobs.front().done) {
        if (!wait) return false;
        m_cv.wait(lock, [this] { return m_jobs.front().done; });
    }
    *code = m_jobs.front().code;
    m_jobs.pop_front();
    --m_started;
    --m_handed;
    return true;
}

void CBASEFLUSHER::Stop()
{
    if (!m_thread.joinable()) return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock,
                  [this] { return m_started == m_jobs.size() && (m_jobs.empty() || m_jobs.back().done); });
        m_quit = true;
        m_cv.notify_all();
    }
    m_thread.join();
    m_jobs.clear();
    m_started = m_handed = 0;
}

short CBASEFLUSHER::Write(const CEXTENTS& slice)
{
    // The file layer returns codes and never throws; the first failure
    // stops the slice.
    short code = 0;
    auto write = [&](uint32_t addr, const uint8_t* bytes, uint32_t len) {
        if (code) return;
        DWORD put = 0;
        code = FileWriteAt(m_file, addr, bytes, len, &put);
        if (code == 0 && put != len) code = GXERR_DISKFULL;
    };
    // The file's bytes between neighbouring extents; zeros past its end
    // (a grown base's new space).
    auto read = [&](uint32_t addr, uint8_t* bytes, uint32_t len) {
        if (code) return;
        DWORD got = 0;
        const short r = FileReadAt(m_file, addr, bytes, len, &got);
        if (r != 0 && r != VXFILE_ERR_EOF) {
            code = r;
            return;
        }
        if (got < len) memset(bytes + got, 0, len - got);
    };
    try {
        slice.WriteAll(m_maxRun, m_maxGap, m_run, write, read);
    } catch (const std::bad_alloc&) {
        if (!code) code = GXERR_NOMEMORY;
    }
    return code;
}

void CBASEFLUSHER::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_started < m_jobs.size() || m_quit; });
        if (m_started == m_jobs.size()) return; // quit, nothing left
        // The slices handed over until the writes end, in order, then one
        // flush. The caller pops only finished jobs, so this batch is the
        // last n taken whatever it collected meanwhile.
        size_t n = 0;
        short code = 0;
        while (m_started < m_jobs.size()) {
            const CEXTENTS* slice = m_jobs[m_started].slice;
            ++m_started;
            ++n;
            lock.unlock();
            if (code == 0) code = Write(*slice);
            lock.lock();
        }
        lock.unlock();
        if (code == 0) code = FileFlush(m_file);
        lock.lock();
        for (size_t k = m_started - n; k < m_started; ++k) {
            m_jobs[k].code = code;
            m_jobs[k].done = true;
        }
        m_cv.notify_all();
    }
}

} // namespace VodexCore::VodexFile
