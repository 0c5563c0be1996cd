/*
 * Turns the argument strings into a HostCommandLine in one pass from left to right. The loop in
 * parseHostCommandLine matches an option and pulls its values from the same ArgumentReader, so
 * they are used up before the next option is looked for. Settings such as the rate overwrite a
 * field wherever they stand, while commands are appended in the order given. Small helpers convert
 * and check the values, and the first bad argument ends the parse with a UsageError, so a
 * half-filled result is not returned.
 */
#include "HostCommandLine.h"

#include "HostErrors.h"

#include <limits>

namespace
{
// Holds a reference, so the array has to outlive the reader. The position moves forward and never
// back: an argument is read once.
class ArgumentReader
{
public:
    explicit ArgumentReader (const juce::StringArray& argumentsIn) : arguments (argumentsIn) {}

    bool atEnd() const { return position >= arguments.size(); }
    // StringArray gives an empty string for an index out of range, so callers test atEnd() first
    // to tell a missing argument from an empty one.
    juce::String next() { return arguments[position++]; }

    // Takes the next argument as it is, even when it begins with a dash; that is how "--set-all
    // -inf" gets its value. The expected text completes the error message, for example "--idle
    // needs <milliseconds>".
    juce::String valueFor (const juce::String& option, const char* expected = "a value")
    {
        if (atEnd())
            throw UsageError (option.toStdString() + " needs " + expected);

        return next();
    }

private:
    const juce::StringArray& arguments;
    int position = 0;
};

// Looks at which characters occur, not at their order. It is needed beside getDoubleValue, which
// returns 0 for text that holds no number: without it "abc" would pass as 0 in --set. "nan" and
// "inf" fail here because of their letters.
bool isNumber (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("0123456789.eE+-")
        && text.containsAnyOf ("0123456789");
}

// Shared by the options that need a value above zero. Those that want a whole number or an upper
// limit test for it afterwards, on the double returned here.
double parsePositive (const juce::String& option, const juce::String& text)
{
    const auto value = text.getDoubleValue();

    // Written as a negated comparison so that NaN would be refused along with zero and negative
    // values. The isfinite test catches numbers too large for a double, such as "1e999".
    if (! isNumber (text) || ! (value > 0.0) || ! std::isfinite (value))
        throw UsageError (option.toStdString() + " needs a positive number, got \"" + text.toStdString() + "\"");

    return value;
}

juce::File fileFromArgument (const juce::String& text)
{
    // Relative paths and ".." segments are resolved against the working directory, as a shell user expects.
    return juce::File::getCurrentWorkingDirectory().getChildFile (text);
}

// Splits "name=value" and accepts a value from 0 to 1 with both ends included. Whether the
// parameter exists is not known yet; that is settled when the command runs.
command::SetParameter parseSetParameter (const juce::String& text)
{
    // The last equals sign divides the two, so a name may contain one itself: "A=B=0.5" sets the
    // parameter "A=B" to 0.5.
    const auto separator = text.lastIndexOfChar ('=');

    // -1 means there is no equals sign and 0 means nothing stands before it; both leave no name to
    // look up.
    if (separator <= 0)
        throw UsageError ("--set needs <name-or-id>=<normalised value>, got \"" + text.toStdString() + "\"");

    const auto valueText = text.substring (separator + 1).trim();
    const auto value = valueText.getDoubleValue();

    if (! isNumber (valueText) || value < 0.0 || value > 1.0)
        throw UsageError ("--set " + text.toStdString() + ": the value must be a normalised number from 0 to 1");

    // The name is passed on untrimmed, unlike the value, because it is later compared for an exact
    // match.
    return { text.substring (0, separator), (float) value };
}
// Any value a host might send, the ones a parameter cannot hold included.
command::SetAllParameters parseSetAllParameters (const juce::String& text)
{
    // The three special words are matched before isNumber, which would refuse them. Other numbers
    // get no range check, so "2.5" or "-1" goes through unchanged.
    const auto valueText = text.trim();
    if (valueText == "nan")
        return { std::numeric_limits<float>::quiet_NaN() };
    if (valueText == "inf" || valueText == "-inf")
        return { valueText == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity() };
    if (! isNumber (valueText))
        throw UsageError ("--set-all needs a number, nan, inf or -inf, got \"" + text.toStdString() + "\"");
    return { (float) valueText.getDoubleValue() };
}
} // namespace

// Options that set a field may come before or after the commands and apply to the whole run; if
// one is repeated, the last wins. A repeated command is simply queued again.
HostCommandLine parseHostCommandLine (const juce::StringArray& arguments)
{
    HostCommandLine result;
    ArgumentReader reader (arguments);
    bool haveBundle = false;

    while (! reader.atEnd())
    {
        const auto argument = reader.next();

        // Help does not stop the parse, so a mistake elsewhere on the line is still reported as an
        // error.
        if (argument == "--help" || argument == "-h")
            result.helpRequested = true;
        else if (argument == "--rate")
            result.sampleRate = parsePositive (argument, reader.valueFor (argument));
        else if (argument == "--block")
        {
            const auto blockSize = parsePositive (argument, reader.valueFor (argument));

            // The shift binds tighter than the comparison, so the limit is 65536 itself: 65536
            // passes, 65537 and 512.5 do not. Checking the double first keeps the cast to int
            // below within range and exact.
            if (blockSize != std::floor (blockSize) || blockSize > 1 << 16)
                throw UsageError ("--block needs a whole number of samples up to 65536");

            result.blockSize = (int) blockSize;
        }
        else if (argument == "--summary")
            result.commands.emplace_back (command::PrintSummary {});
        else if (argument == "--factory")
            result.commands.emplace_back (command::PrintFactory {});
        else if (argument == "--list-parameters")
            result.commands.emplace_back (command::ListParameters {});
        else if (argument == "--defaults")
            result.commands.emplace_back (command::ResetToDefaults {});
        else if (argument == "--set")
            result.commands.emplace_back (parseSetParameter (reader.valueFor (argument)));
        else if (argument == "--set-all")
            result.commands.emplace_back (parseSetAllParameters (reader.valueFor (argument)));
        else if (argument == "--save-state")
            result.commands.emplace_back (command::SaveState { fileFromArgument (reader.valueFor (argument)) });
        else if (argument == "--load-state")
            result.commands.emplace_back (command::LoadState { fileFromArgument (reader.valueFor (argument)) });
        else if (argument == "--midi")
            result.commands.emplace_back (command::QueueMidi { parseScheduledMidiEvent (reader.valueFor (argument)) });
        else if (argument == "--render")
        {
            // The two values are read in separate statements, seconds before file, to match their
            // order on the command line. Both name the same pair in their message, so leaving out
            // either one shows the full form.
            const auto seconds = parsePositive (argument, reader.valueFor (argument, "<seconds> <out.wav>"));
            const auto output = reader.valueFor (argument, "<seconds> <out.wav>");
            result.commands.emplace_back (command::Render { seconds, fileFromArgument (output) });
        }
        else if (argument == "--offline")
            result.commands.emplace_back (command::Offline {});
        else if (argument == "--check-state-roundtrip")
            result.commands.emplace_back (command::CheckStateRoundtrip {});
        else if (argument == "--append-state-xml")
            result.commands.emplace_back (command::AppendStateXml { fileFromArgument (reader.valueFor (argument)) });
        else if (argument == "--print-state")
            result.commands.emplace_back (command::PrintState {});
        else if (argument == "--idle")
        {
            const auto milliseconds = parsePositive (argument, reader.valueFor (argument, "<milliseconds>"));

            // The same test as for --block: it refuses fractions and bounds the value before the
            // cast, here at 600000 ms, which is ten minutes.
            if (milliseconds != std::floor (milliseconds) || milliseconds > 600000)
                throw UsageError ("--idle needs a whole number of milliseconds up to 600000");

            result.commands.emplace_back (command::Idle { (int) milliseconds });
        }
        else if (argument == "--time-instantiation")
        {
            const auto rounds = parsePositive (argument, reader.valueFor (argument, "<rounds>"));

            // parsePositive has ruled out 0 and this rules out fractions, so at least one round is
            // certain. The timing code relies on that when it takes a median.
            if (rounds != std::floor (rounds) || rounds > 1000)
                throw UsageError ("--time-instantiation needs a whole number of rounds up to 1000");

            result.commands.emplace_back (command::TimeInstantiation { (int) rounds });
        }
        else if (argument == "--open-editor")
            result.commands.emplace_back (command::OpenEditor {});
        else if (argument.startsWith ("-"))
            throw UsageError ("unknown option " + argument.toStdString());
        else if (! haveBundle)
        {
            // Reached once the options have been ruled out, so the first argument without a
            // leading dash is the bundle, wherever it stands among the options.
            result.bundle = fileFromArgument (argument);
            haveBundle = true;
        }
        else
            throw UsageError ("unexpected argument \"" + argument.toStdString() + "\" (only one bundle can be hosted)");
    }

    // Help is the one case in which the bundle may be absent. A caller has to look at
    // helpRequested before using the bundle field.
    if (! haveBundle && ! result.helpRequested)
        throw UsageError ("no .vst3 bundle given");

    return result;
}

// Kept by hand next to the parser. A new command needs a struct and a HostCommand alternative in
// the header, a branch in the loop above and a line here; the default rate and block size quoted
// below repeat the initialisers of HostCommandLine.
juce::String hostUsage()
{
    return "usage: zure_host <bundle.vst3> [--rate <hz>] [--block <samples>] [commands...]\n"
           "\n"
           "Loads the first plug-in of a VST3 bundle, prepares it at the given sample rate\n"
           "(default 48000) and block size (default 512), then runs the commands in order:\n"
           "  --summary                        name, vendor, buses, MIDI, programs, tail, parameter counts\n"
           "  --factory                        the class factory of the bundle's library: vendor, flags and\n"
           "                                   each class's ID, category, name, sub-categories and versions\n"
           "  --list-parameters                index, id, name, value text, automatable (tab separated)\n"
           "  --defaults                       set every automatable parameter to its default value\n"
           "  --set <id-or-name>=<0..1>        set a parameter by id, else by exact name\n"
           "  --set-all <value>                set every automatable parameter to the value as a host\n"
           "                                   would send it, unchecked: a number, nan, inf or -inf\n"
           "  --save-state <file>              write the plug-in state\n"
           "  --load-state <file>              restore a state written by --save-state\n"
           "  --midi <offset>:<noteOn|noteOff|cc>:<channel>:<number>:<value>\n"
           "                                   queue a MIDI event for the next render\n"
           "                                   (offset in samples from the start of that render)\n"
           "  --render <seconds> <out.wav>     render to a 32-bit float stereo WAV, print peak and rms\n"
           "  --offline                        render the later renders as a bounce: the plug-in is told\n"
           "                                   it runs offline (not in real time)\n"
           "  --check-state-roundtrip          set varied parameters, move the state into a fresh\n"
           "                                   instance and compare every parameter\n"
           "  --append-state-xml <file>        append the child elements of the file's root element to\n"
           "                                   the plug-in's own XML state and restore it\n"
           "  --print-state                    the plug-in's own XML state: root attributes, every child\n"
           "                                   but PARAM (long values as SHA-256), counts per child kind\n"
           "  --open-editor                    open the plug-in's editor in a window, paint it, close it\n"
           "  --idle <milliseconds>            run the message loop, so that the plug-in's timers fire\n"
           "  --time-instantiation <rounds>    create, prepare and destroy further instances, one at a\n"
           "                                   time, and print the median and fastest wall time of each\n"
           "\n"
           "Exit status: 0 on success, 1 when the plug-in or a check fails, 2 on a bad command line.\n";
}
