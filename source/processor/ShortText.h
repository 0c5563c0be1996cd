#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string_view>

/** A short text such as a parameter ID or name, put together on the stack and made into a
    juce::String with a single allocation of its own size. Construction assembles some forty
    thousand IDs and names, and joining juce::Strings piece by piece allocated for every piece.
    A text that outgrows the buffer goes on in a juce::String, so any length is kept whole. */
class ShortText
{
public:
    ShortText& operator<< (juce::StringRef text);
    ShortText& operator<< (const char* text) { return *this << juce::StringRef (text); }
    ShortText& operator<< (const juce::String& text) { return *this << juce::StringRef (text); }
    ShortText& operator<< (char character);
    ShortText& operator<< (int number);

    juce::String toString() const;

    /** The UTF-8 bytes, valid while this object lives and is not changed. */
    std::string_view view() const noexcept;
    juce::StringRef ref() const noexcept;

private:
    void append (const char* bytes, std::size_t numBytes);

    static constexpr std::size_t capacity = 119; // and the terminating zero
    char buffer[capacity + 1] { 0 };
    std::size_t used = 0;
    juce::String spilled; // the whole text, once it no longer fits the buffer
    bool spilledOver = false;
};
