/*
 * Decodes UTF-8 by taking the sequence length from the lead byte, then checking every continuation
 * byte before combining them. The caller must keep `pos` below the text's size.
 */
#include "platform/text/utf8.hpp"

namespace st {

char32_t next_codepoint(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07;
    else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + static_cast<size_t>(extra) >= s.size()) {  // cut off at the end
        ++pos;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k)
        if ((byte(pos + static_cast<size_t>(k)) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
    // Each byte adds six bits: D7 90 starts as 0x17 and becomes 0x5C0 | 0x10 = U+05D0.
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(pos + static_cast<size_t>(k)) & 0x3F);
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace st
