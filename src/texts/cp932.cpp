#include "cp932.h"

#include "jistables.h"

#include <array>
#include <cstdint>
#include <utility>

namespace masuwaku {

namespace {

// Each BMP code point's bytes, the lead in the high byte (0 for one byte); made on first use.
struct codes {
    static constexpr std::uint16_t unset = 0xFFFF;
    std::array<std::uint16_t, 0x10000> of{};

    codes() {
        of.fill(unset);
        for (int b = 0; b < 256; ++b) {
            take(jistables::cp932single[b], static_cast<std::uint16_t>(b));
        }
        for (int lead = 0x81; lead <= 0x9F; ++lead) {
            row(lead);
        }
        for (int lead = 0xE0; lead <= 0xEC; ++lead) {
            row(lead);
        }
        for (const int lead : {0xFA, 0xFB, 0xFC, 0xED, 0xEE}) {
            row(lead);
        }
        for (int lead = 0xF0; lead <= 0xF9; ++lead) {
            row(lead);
        }
        // Written though they read back as the other code point of the same JIS character.
        static constexpr std::array<std::pair<char16_t, std::uint16_t>, 9> oneway{{
            {u'\u00A2', 0x8191}, // ¢ ￠
            {u'\u00A3', 0x8192}, // £ ￡
            {u'\u00A5', 0x005C}, // ¥ \ .
            {u'\u00AC', 0x81CA}, // ¬ ￢
            {u'\u2014', 0x815C}, // — ―
            {u'\u2016', 0x8161}, // ‖ ∥
            {u'\u203E', 0x007E}, // ‾ ~
            {u'\u2212', 0x817C}, // − －
            {u'\u301C', 0x8160}, // 〜 ～
        }};
        for (const auto& [cp, bytes] : oneway) {
            take(cp, bytes);
        }
    }

    void row(int lead) {
        for (int trail = 0x40; trail <= 0xFF; ++trail) {
            take(jistables::cp932double[(lead - 0x81) * 192 + (trail - 0x40)],
                 static_cast<std::uint16_t>(lead << 8 | trail));
        }
    }

    // The first code met for a code point is the one written.
    void take(std::uint16_t cp, std::uint16_t bytes) {
        if (cp != jistables::none && of[cp] == unset) {
            of[cp] = bytes;
        }
    }
};

} // namespace

std::optional<std::string> cp932bytes(char32_t cp) {
    if (cp >= 0xE0000 && cp <= 0xE007F) {
        return std::string();
    }
    static const codes table;
    if (cp >= 0x10000 || table.of[cp] == codes::unset) {
        return std::nullopt;
    }
    const std::uint16_t bytes = table.of[cp];
    if (bytes < 0x100) {
        return std::string(1, static_cast<char>(bytes));
    }
    return std::string{static_cast<char>(bytes >> 8), static_cast<char>(bytes & 0xFF)};
}

} // namespace masuwaku
