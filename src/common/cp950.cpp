#include "common/cp950.h"

#include "common/errors.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace common {

namespace {

bool is_ascii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// One open converter per direction and thread; glibc names the code page
// "CP950" (Big5 is the fallback on a C library without it).
class Converter {
public:
    Converter(const char* to, const char* from, const char* fallback_to, const char* fallback_from) {
        cd_ = iconv_open(to, from);
        if (cd_ == reinterpret_cast<iconv_t>(-1)) cd_ = iconv_open(fallback_to, fallback_from);
    }
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in` in one pass (the output grows by doubling). A byte
    // sequence without a counterpart throws with the offset and the bytes met
    // there, or, with `lenient`, becomes "?": a code page 950 lead byte with a
    // trail byte that makes no character stands for both.
    std::string run(std::string_view in, const char* bad, const char* incomplete, bool lenient = false) {
        if (!ok()) throw EncodingError({}, 0, "code page 950 converter is not available");
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        std::string out;
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        std::size_t src_left = in.size();
        char* dst = out.data();
        std::size_t dst_left = out.size();
        auto grow = [&] {
            std::size_t used = static_cast<std::size_t>(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dst_left = out.size() - used;
        };
        while (src_left > 0) {
            std::size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
            if (r != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                grow();
                continue;
            }
            std::size_t offset = static_cast<std::size_t>(src - in.data());
            if (lenient) {
                if (dst_left == 0) grow();
                *dst++ = '?';
                --dst_left;
                std::size_t skip = 1;
                if (is_cp950_lead(static_cast<unsigned char>(in[offset])) && src_left > 1 &&
                    static_cast<unsigned char>(in[offset + 1]) >= 0x40)
                    skip = 2;
                src += skip;
                src_left -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                continue;
            }
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(in[offset]));
            std::string detail = std::string(errno == EINVAL ? incomplete : bad) + " " + hex;
            throw EncodingError({}, offset, detail);
        }
        out.resize(static_cast<std::size_t>(dst - out.data()));
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string cp950_to_utf8(std::string_view bytes) {
    if (is_ascii(bytes)) return std::string(bytes);
    thread_local Converter conv("UTF-8", "CP950", "UTF-8", "BIG5");
    return conv.run(bytes, "cannot convert code page 950 byte", "incomplete code page 950 character");
}

std::string cp950_to_utf8_lenient(std::string_view bytes) {
    if (is_ascii(bytes)) return std::string(bytes);
    thread_local Converter conv("UTF-8", "CP950", "UTF-8", "BIG5");
    return conv.run(bytes, "", "", true);
}

std::string utf8_to_cp950(std::string_view utf8) {
    if (is_ascii(utf8)) return std::string(utf8);
    thread_local Converter conv("CP950", "UTF-8", "BIG5", "UTF-8");
    return conv.run(utf8, "no code page 950 character for UTF-8 byte", "incomplete UTF-8 character");
}

}  // namespace common
