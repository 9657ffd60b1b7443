// Bitmap and Bitplane picture files as the editor saves and loads them: the steps the
// Selector's saves and the L command share with pixmonger-convert.
#pragma once

// Sizes workImage for the picture of the rectangle, as a save does, and captures it
// there: a Bitmap image (planes false) or a Plane image of all four planes, then zero
// filler. The file is PlaneImageSize(15, rectangle) + 11 bytes of workImage from its
// start. False when the buffer can not be had or the rectangle is not on the screen.
bool CapturePicture(bool planes, int x1, int y1, int x2, int y2);

// Sizes workImage for a picture file of that many bytes, as the L command does.
bool SizeWorkImageForFile(long fileLength);

// Draws the picture read into workImage with its top left at (x, y): a Bitmap with
// PutImage COPY (refused when its header states more than the file held or it leaves
// the screen), a Plane image with PutPlanes, which checks nothing.
bool DrawPicture(bool planes, int x, int y, long fileLength);
