/*
 * Holds one gettext catalog in a process-wide TCatalog and translates through it. UseCatalog loads
 * and checks the bytes, and Tr binary-searches the sorted English table for a text, returning its
 * translation or else the English. FillFrom puts numbered arguments into a text; Fill applies it
 * to plain strings, and Text builds a TMessage whose English and translated halves are each filled
 * from the arguments' matching halves.
 */
#include "messageCatalog.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

// A .mo file: a header, then two tables of (length, offset) pairs, the
// English texts sorted bytewise and their translations in the same order.
struct TCatalog {
    std::string Bytes;
    uint32_t Count = 0, Originals = 0, Translations = 0;
    bool Swapped = false;

    uint32_t Word(size_t at) const {
        uint32_t w;
        std::memcpy(&w, Bytes.data() + at, 4);
        return Swapped ? __builtin_bswap32(w) : w;
    }
    // The string of entry i of a table, or nothing when it lies outside.
    bool Entry(uint32_t table, uint32_t i, std::string_view& text) const {
        const uint64_t length = Word(table + 8 * size_t(i)), offset = Word(table + 8 * size_t(i) + 4);
        // The sum is taken in 64 bits, so a huge length or offset cannot wrap round past the
        // check.
        if (offset + length >= Bytes.size()) return false;  // and its terminating zero
        text = std::string_view(Bytes.data() + offset, length);
        return true;
    }
    bool Valid() const {
        // Both tables, at eight bytes an entry, must lie inside the bytes before any entry is
        // read. Every entry of both is then checked once here, which is why Tr can ignore Entry's
        // result.
        const uint64_t tables = 8 * uint64_t(Count);
        if (uint64_t(Originals) + tables > Bytes.size() || uint64_t(Translations) + tables > Bytes.size()) return false;
        std::string_view text;
        for (uint32_t i = 0; i < Count; ++i)
            if (!Entry(Originals, i, text) || !Entry(Translations, i, text)) return false;
        return true;
    }
};

TCatalog& Catalog() {
    static TCatalog catalog;
    return catalog;
}

}  // namespace

void UseCatalog(std::string mo) {
    TCatalog& c = Catalog();
    // Reset first: every early return then leaves an empty catalog, with Count 0, so Tr returns
    // the English.
    c = TCatalog{};
    if (mo.size() < 28) return;
    c.Bytes = std::move(mo);
    // The magic word reads either as written or byte-reversed; the reversed reading sets Swapped,
    // and every later Word swaps.
    const uint32_t magic = c.Word(0);
    c.Swapped = magic == 0xde120495;
    if (!c.Swapped && magic != 0x950412de) return void(c = TCatalog{});
    c.Count = c.Word(8);
    c.Originals = c.Word(12);
    c.Translations = c.Word(16);
    if (!c.Valid()) c = TCatalog{};
}

std::string Tr(std::string_view english) {
    const TCatalog& c = Catalog();
    uint32_t low = 0, high = c.Count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        std::string_view original;
        c.Entry(c.Originals, middle, original);
        // The comparison is bytewise, the order the Originals table is sorted in; with Count 5 the
        // search tries entry 2 first.
        const int order = original.compare(english);
        if (order == 0) {
            std::string_view said;
            c.Entry(c.Translations, middle, said);
            // An entry left untranslated reads as the English.
            return std::string(said.empty() ? english : said);
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return std::string(english);
}

namespace {

std::string FillFrom(std::string_view text, std::span<const std::string_view> arguments) {
    std::string filled;
    filled.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only {1} to {9} with an argument for the digit: with two arguments, '{1} of {2}' filled
        // with 'a' and 'b' gives 'a of b', while '{3}', '{0}' and '{12}' are copied as written.
        const bool numbered = text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' &&
                              text[i + 2] == '}' && size_t(text[i + 1] - '1') < arguments.size();
        if (!numbered) {
            filled += text[i];
            continue;
        }
        filled += arguments[text[i + 1] - '1'];
        i += 2;
    }
    return filled;
}

}  // namespace

std::string Fill(std::string_view text, std::initializer_list<std::string_view> arguments) {
    return FillFrom(text, std::span(arguments.begin(), arguments.size()));
}

TMessage Text(std::string_view english, std::initializer_list<TMessage> arguments) {
    std::vector<std::string_view> englishParts, saidParts;
    for (const TMessage& a : arguments) {
        englishParts.push_back(a.English);
        saidParts.push_back(a.Said);
    }
    // The translation is looked up on the unfilled English, so the catalog's key keeps its
    // placeholders.
    return {FillFrom(english, englishParts), FillFrom(Tr(english), saidParts)};
}
