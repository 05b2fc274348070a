// The 16-character keys of the mini-base index: forming a key from one line
// of a card, comparing keys without regard to letter case, and the Shell
// sort of the sorted order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace minibase {

constexpr int kKeyLength = 16;
using CardKey = std::array<char, kKeyLength>;

// The key of a card from its record text as stored in the file (fields
// ending in "|", the record in CR): field `viewLine` (1..8), at most 16
// characters, space-padded; 16 spaces when the record ends first.
CardKey formKeyFromRecord(std::string_view record, int viewLine);

// The key of a card just edited: the first 16 characters of its view line.
CardKey formKeyFromLine(std::string_view line);

// Compares the first `n` characters of two keys, "A"-"Z" taken as "a"-"z"
// and every other byte by its value: <0, 0 or >0.
int compareKeys(const char* a, const char* b, int n);

// Sorts the first `count` references of `order` by the key `keyOf(ref)`
// returns (16 characters), with the Shell sort the mini-base has always
// used: equal keys end in no defined order.
template <class KeyOf>
void sortByKey(std::vector<std::uint16_t>& order, int count, KeyOf keyOf)
{
    for (int gap = count / 2; gap > 0; gap /= 2)
        for (int i = gap; i < count; ++i)
            for (int j = i - gap; j >= 0; j -= gap) {
                if (compareKeys(keyOf(order[j]), keyOf(order[j + gap]), kKeyLength) <= 0)
                    break;
                std::swap(order[j], order[j + gap]);
            }
}

}  // namespace minibase
