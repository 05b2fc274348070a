// Key forming, the case-folding comparison and the Shell sort.
#include "minibase/index/card_key.h"

namespace minibase {

CardKey formKeyFromRecord(std::string_view record, int viewLine)
{
    CardKey key;
    key.fill(' ');
    std::size_t p = 0;
    for (int field = 1; field < viewLine; ++field) {
        while (p < record.size() && record[p] != '|' && record[p] != '\r')
            ++p;
        if (p >= record.size() || record[p] == '\r')
            return key;
        ++p;  // past the "|"
    }
    for (int k = 0; k < kKeyLength && p < record.size(); ++k, ++p) {
        char c = record[p];
        if (c == '|' || c == '\r')
            break;
        key[k] = c;
    }
    return key;
}

CardKey formKeyFromLine(std::string_view line)
{
    CardKey key;
    key.fill(' ');
    // No stop at "|" or CR here, unlike the record form: an edited line is a single field.
    for (int k = 0; k < kKeyLength && k < static_cast<int>(line.size()); ++k)
        key[k] = line[k];
    return key;
}

namespace {
inline unsigned fold(char c)
{
    // Plain char may be signed; this makes bytes above 0x7F sort after the letters, not before.
    auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}
}  // namespace

int compareKeys(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i) {
        unsigned x = fold(a[i]);
        unsigned y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace minibase
