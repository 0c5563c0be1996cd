/*
 * Turns kernel random bytes into a hexadecimal code and checks an Authorization value against it;
 * a failed draw yields an empty code, which the check then refuses.
 */
#include "content/transfer/AccessCode.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace accessCode
{
namespace
{
/** Fills the bytes from the kernel's random source; false when it cannot. */
bool secureRandom (void* destination, size_t size)
{
    auto* bytes = static_cast<unsigned char*> (destination);
    size_t filled = 0;
    while (filled < size)
    {
        // A call may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // asks again for the remainder.
        const auto got = ::getrandom (bytes + filled, size - filled, 0);
        if (got > 0)
            filled += (size_t) got;
        else if (got < 0 && errno != EINTR)
            return false;
    }
    return true;
}
} // namespace

juce::String make()
{
    std::array<unsigned char, length / 2> bytes {};
    if (! secureRandom (bytes.data(), bytes.size()))
        return {};

    // Two digits per byte, so 8 bytes give 16 characters; group size 0 keeps spaces out.
    auto code = juce::String::toHexString (bytes.data(), (int) bytes.size(), 0).toUpperCase();
    std::memset (bytes.data(), 0, bytes.size());
    return code;
}

bool authorises (const juce::String& authorization, const juce::String& code)
{
    // Otherwise "Bearer " alone would match after make() failed.
    if (code.isEmpty())
        return false;

    const auto expected = "Bearer " + code;
    const char* want = expected.toRawUTF8();
    const char* got = authorization.toRawUTF8();
    const auto wantLength = expected.getNumBytesAsUTF8();
    const auto gotLength = authorization.getNumBytesAsUTF8();

    // Every byte of the expected text is compared, whatever was presented.
    unsigned difference = wantLength == gotLength ? 0u : 1u;
    // A longer text with the right beginning still fails, through the length bit already set.
    for (size_t i = 0; i < wantLength; ++i)
    {
        const auto presented = i < gotLength ? (unsigned char) got[i] : 0u;
        difference |= presented ^ (unsigned char) want[i];
    }
    return difference == 0;
}
} // namespace accessCode
