#include "common/cp950.h"

#include "common/errors.h"

#include <algorithm>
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
    try {
        return conv.run(utf8, "no code page 950 character for UTF-8 byte", "incomplete UTF-8 character");
    } catch (const EncodingError& e) {
        // Which character, and on which line, for the user to find it.
        const std::size_t at = e.offset();
        if (at >= utf8.size()) throw;
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t len = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        std::string character;
        if (len > 0 && at + len <= utf8.size()) {
            character = std::string(utf8.substr(at, len));
            for (std::size_t i = 1; i < len; ++i)
                if ((static_cast<unsigned char>(character[i]) & 0xC0) != 0x80) character.clear();
        }
        const auto newlines = std::count(utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        throw EncodingError(at, e.detail(), character, static_cast<int>(newlines) + 1);
    }
}

std::string cp950_storable(std::string_view utf8, std::string_view stand_in) {
    std::string out;
    std::string_view rest = utf8;
    while (true) {
        try {
            utf8_to_cp950(rest);
            out.append(rest);
            return out;
        } catch (const EncodingError& e) {
            const std::size_t at = std::min(e.offset(), rest.size());
            const std::size_t len = e.character().empty() ? 1 : e.character().size();
            out.append(rest.substr(0, at)).append(stand_in);
            rest.remove_prefix(std::min(rest.size(), at + len));
        }
    }
}

}  // namespace common
