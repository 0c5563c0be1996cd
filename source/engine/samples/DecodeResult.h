#pragma once

/** How decoding an audio file ended. */
enum class DecodeResult
{
    complete,    // every frame the header claims was there and decoded
    undecodable, // the encoding cannot be read, data is missing or damaged, or a read made no progress
    cancelled    // the caller no longer wanted it
};
