// Word cloud masks from files: a PNG as it is, an SVG drawn at the canvas size with its black shape as the
// drawing area.
#pragma once

#include "result.h"

#include <QImage>
#include <QString>

// A ".png" file is loaded as an image. An ".svg" file is rendered at width x height; its opaque black pixels
// become the drawing area (fully transparent black) and every other pixel white, which the layout leaves
// free. Fails with "The mask could not be loaded: PATH" for a file that cannot be read or rendered, and for
// any other extension. Any thread.
Result<QImage> load_mask(const QString &path, int width, int height);
