// The flasher's texts in the user's language: English as written in the
// code, looked up in a gettext catalog (a compiled .po file) where the
// program carries one for the language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Takes the bytes of a compiled catalog (.mo) for every later lookup; an
// empty or malformed catalog leaves the texts in English. Call it at start,
// before any thread looks texts up.
void UseCatalog(std::string mo);

// The translation of an English text, or the text itself where the catalog
// has none.
std::string Tr(std::string_view english);

// Marks a text for the catalog where it is written down; whoever shows it
// to a person looks it up with Tr then. For texts that also go, in English,
// where scripts read them.
constexpr const char* TrLater(const char* english) { return english; }

// The text with {1} to {9} replaced by the arguments, in order of number;
// a number without an argument stays as it is.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> arguments);

// A text that goes both to a person and to a record: the record keeps the
// English, whatever the person reads.
struct TMessage {
    std::string English;
    std::string Said;
    TMessage() = default;
    // Words that read the same in every language: a port's name, a number.
    TMessage(std::string same) : English(same), Said(std::move(same)) {}
    TMessage(std::string english, std::string said) : English(std::move(english)), Said(std::move(said)) {}
    bool empty() const { return English.empty(); }
};

// The English text filled with the arguments' English, and its translation
// filled with their translations.
TMessage Text(std::string_view english, std::initializer_list<TMessage> arguments = {});
