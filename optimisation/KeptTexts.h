// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts of a result list that repeat from row to row, laid out once and kept: the
// list file and the list workbook write millions of rows from a few hundred values.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace pilecalc {

// Texts by position in a value list (d, hr, frk, or a pair of them), laid out on first
// use. A list longer than `limit` keeps none: its texts are laid out every time.
class KeptTexts {
  public:
    KeptTexts(std::size_t size, std::size_t limit) : m_texts(size <= limit ? size : 0) {}
    template <class Make>
    const std::u16string& get(std::size_t index, Make&& make) {
        if (index >= m_texts.size()) {
            m_uncached = make();
            return m_uncached;
        }
        std::optional<std::u16string>& text = m_texts[index];
        if (!text) text = make();
        return *text;
    }

  private:
    std::vector<std::optional<std::u16string>> m_texts;
    std::u16string m_uncached;
};

// Texts by the bits of a value, in a small table where a later value may take an earlier
// one's place: a list holds few distinct ζs and ζp, each repeated over many rows.
class TextsByValue {
  public:
    template <class Make>
    const std::u16string& get(double value, Make&& make) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Slot& slot = m_slots[(bits ^ (bits >> 29) ^ (bits >> 41)) % kSlots];
        if (!slot.used || slot.bits != bits) {
            slot.used = true;
            slot.bits = bits;
            slot.text = make();
        }
        return slot.text;
    }

  private:
    static constexpr std::size_t kSlots = 1024;
    struct Slot {
        bool used = false;
        std::uint64_t bits = 0;
        std::u16string text;
    };
    std::array<Slot, kSlots> m_slots;
};

}  // namespace pilecalc
