// A record image of one file in the layout of its description set, for the
// drop-downs and pickers that search through the engine's C interface: the
// key fields are written at their offsets, texts always cut to their
// field's width and zero-terminated.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace pickers {

class RecImage {
public:
    explicit RecImage(size_t size) : bytes_(size, 0) {}

    void* data() noexcept { return bytes_.data(); }
    void Clear() noexcept { std::memset(bytes_.data(), 0, bytes_.size()); }

    void SetText(size_t at, size_t width, const char* text) noexcept
    {
        char* p = reinterpret_cast<char*>(bytes_.data()) + at;
        std::memset(p, 0, width);
        if (!text) return;
        size_t n = 0;
        while (n + 1 < width && text[n]) ++n;
        std::memcpy(p, text, n);
    }
    const char* Text(size_t at) const noexcept { return reinterpret_cast<const char*>(bytes_.data()) + at; }
    char* TextAt(size_t at) noexcept { return reinterpret_cast<char*>(bytes_.data()) + at; }

    int16_t Short(size_t at) const noexcept { return Load<int16_t>(at); }
    void SetShort(size_t at, int16_t v) noexcept { Store(at, v); }
    int32_t Long(size_t at) const noexcept { return Load<int32_t>(at); }
    void SetLong(size_t at, int32_t v) noexcept { Store(at, v); }
    uint16_t Date(size_t at) const noexcept { return Load<uint16_t>(at); }

private:
    template <class T> T Load(size_t at) const noexcept
    {
        T v;
        std::memcpy(&v, bytes_.data() + at, sizeof v);
        return v;
    }
    template <class T> void Store(size_t at, T v) noexcept { std::memcpy(bytes_.data() + at, &v, sizeof v); }

    std::vector<unsigned char> bytes_;
};

// The text with its last byte raised by one (the successor of every key
// that begins with it); an empty text stays empty.
inline void RaiseLastByte(char* text) noexcept
{
    if (size_t n = std::strlen(text))
        text[n - 1] = static_cast<char>(static_cast<unsigned char>(text[n - 1]) + 1);
}

// True when the key begins with the first n bytes of the text, n its length.
inline bool BeginsWith(const char* key, const char* text) noexcept
{
    return std::strncmp(key, text, std::strlen(text)) == 0;
}

} // namespace pickers
