#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>

/** What the upload server accepts from the network: which peers and host addresses count as the
    local network, the size of an upload, its file name and its category. Pure functions, so that
    each rule lives in one place and can be checked on its own. */
namespace transferRules
{
/** The largest upload body: 100 MiB. */
constexpr juce::int64 maxUploadBytes = 104857600;

/** Free space an upload must leave on the inbox volume. */
constexpr juce::int64 spareBytes = 10485760;

/** The longest upload file name, in characters, after URL escapes are removed. */
constexpr int maxFileNameLength = 200;

/** The longest display name a catalogue record gets. */
constexpr int maxRecordNameLength = 160;

/** The display name of an upload whose name has nothing left once it is cleaned. */
constexpr const char* untitledName = "Untitled sample";

/** Prefix of the files that hold an upload while it arrives. */
constexpr const char* incomingPrefix = ".incoming-";

/** The eight categories an upload may name, exactly as written. */
const juce::StringArray& categories();

/** An IPv4 address in dotted-quad text inside 10/8, 172.16/12, 192.168/16 or the link-local
    169.254/16, and, when loopbackCounts, 127/8. Anything else, IPv6 included, is outside. */
bool isPrivateAddress (const juce::String& address, bool loopbackCounts);

/** The body size a Content-Length value announces, judged by the bytes that arrived, before any
    decoding: only the bytes "0" to "9", from 1 to maxUploadBytes; nothing otherwise. */
std::optional<juce::int64> contentLength (std::string_view bytes);

/** The upload's file name from its X-Zure-Filename value: URL escapes removed; non-empty, at most
    maxFileNameLength characters, without "/", "\", CR or LF, not starting with "." and ending in
    .wav, .aif, .aiff or .flac in any case. Escapes that spell a zero byte or text that is not
    strict UTF-8 (an overlong "%C0%AE" for a dot, for one) refuse the name as well. Nothing when it is refused. */
std::optional<juce::String> uploadFileName (const juce::String& value);

/** The lower-case audio extension the name ends in, dot included (".wav", ".aif", ".aiff",
    ".flac"); empty for any other name. */
juce::String audioExtension (const juce::String& fileName);

/** The display name a catalogue record gets for an upload: the name made legal as a file name,
    without its extension, at most maxRecordNameLength characters; untitledName when nothing is
    left of it. */
juce::String recordName (const juce::String& fileName);
} // namespace transferRules
