// Neutral stand-ins for pieces that land separately; each is replaced by its real implementation.
#include "engine/BlockVoice.h"

void Radir::acquirePreviewPacket() noexcept {}

void Radir::addPreview (float&, float&) noexcept {}
void Radir::stopPreview() noexcept {}
