// The system's own picture files, PXM3.PIC (title) and RUV.PIC (fool and pencil sheet):
// block files holding a Plane image whose first two 16-byte blocks of data, bytes 0-15
// and 16-31, are stored exchanged. Reader and writer share the exchange below.
#pragma once
#include <string>
#include "platform/buffers.h"

constexpr long kStoredBlockBytes = 16;   // size of each of the two exchanged blocks

// Exchanges bytes 0-15 and 16-31 from the element on; its own inverse. Buffers of
// fewer than 32 bytes from there are left alone.
void ExchangeStoredBlocks(ImageBuffer& buf, int element = 0);

// Reads the named file (current directory, then the data directory) into buf from
// its first element and exchanges the blocks back. False when it can not be read, holds fewer
// than 32 bytes of data, or its Plane image states more than the buffer holds.
bool LoadSystemPicture(const std::string& name, ImageBuffer& buf);

// Writes length bytes of buf (a Plane image from its first element) as a system picture file
// with the blocks exchanged; buf is left as it was. False for fewer than 32 bytes or
// when the file can not be written.
bool SaveSystemPicture(const std::string& name, ImageBuffer& buf, long length);
