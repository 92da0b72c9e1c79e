#pragma once
// Marks the four functions each shell preview library exports; everything else is hidden.
#define SHELLPREVIEW_EXPORT extern "C" __attribute__((visibility("default")))
