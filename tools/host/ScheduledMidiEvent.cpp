/*
 * Turns one --midi argument into a timed message, or throws UsageError with the whole argument in
 * its text. The argument is split first, then the four numbers are checked, and the type comes
 * last, so a bad number is reported ahead of an unknown type.
 */
#include "ScheduledMidiEvent.h"

#include "HostErrors.h"

namespace
{
juce::int64 parseInteger (const juce::String& field, juce::int64 minimum, juce::int64 maximum,
                          const char* what, const juce::String& whole)
{
    const auto trimmed = field.trim();

    // The digit test also turns away signs and decimal points, so "-1" is reported as not a whole
    // number instead of as out of range.
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789"))
        throw UsageError ("--midi " + whole.toStdString() + ": " + what + " must be a whole number");

    const auto value = trimmed.getLargeIntValue();

    if (value < minimum || value > maximum)
        throw UsageError ("--midi " + whole.toStdString() + ": " + what + " must be between "
                          + std::to_string (minimum) + " and " + std::to_string (maximum));

    return value;
}
} // namespace

ScheduledMidiEvent parseScheduledMidiEvent (const juce::String& text)
{
    const auto fields = juce::StringArray::fromTokens (text, ":", {});

    // Empty fields count, so "0::1:60:100" passes here with five and fails later on its type.
    if (fields.size() != 5)
        throw UsageError ("--midi " + text.toStdString()
                          + ": expected <sampleOffset>:<noteOn|noteOff|cc>:<channel>:<number>:<value>");

    const auto offset = parseInteger (fields[0], 0, std::numeric_limits<juce::int32>::max(), "the sample offset", text);
    const auto channel = (int) parseInteger (fields[2], 1, 16, "the channel", text);
    const auto number = (int) parseInteger (fields[3], 0, 127, "the number", text);
    // The uint8 type selects the note overloads that take a raw velocity; a float would be read as
    // 0 to 1.
    const auto value = (juce::uint8) parseInteger (fields[4], 0, 127, "the value", text);
    const auto type = fields[1].trim();

    if (type.equalsIgnoreCase ("noteOn"))
        return { offset, juce::MidiMessage::noteOn (channel, number, value) };

    if (type.equalsIgnoreCase ("noteOff"))
        return { offset, juce::MidiMessage::noteOff (channel, number, value) };

    if (type.equalsIgnoreCase ("cc"))
        return { offset, juce::MidiMessage::controllerEvent (channel, number, value) };

    throw UsageError ("--midi " + text.toStdString() + ": the type must be noteOn, noteOff or cc");
}
