/*
 * Keeps past frames at a length that moves toward the target by one frame per call, freeing each
 * dropped frame's GL objects and reusing the oldest frame as the new front.
 */
#include "FrameHistory.h"

#include <algorithm>

namespace vantor
{
void FrameHistory::follow (int length, unsigned int width, unsigned int height)
{
    const auto target = static_cast<size_t> (std::clamp (length, 0, maxFrames));
    while (frames.size() > target)
    {
        frames.back().release();
        frames.pop_back();
    }
    if (frames.size() < target)
    {
        // A frame GL refuses leaves the history one short, and the next call tries again.
        if (auto frame = HistoryFrame::create (width, height))
            frames.push_front (*frame);
    }
    else if (target > 0)
    {
        frames.push_front (frames.back());
        frames.pop_back();
    }
}

const HistoryFrame& FrameHistory::at (size_t age) const
{
    return frames[std::min (age, frames.size() - 1)];
}

void FrameHistory::release()
{
    for (auto& frame : frames)
        frame.release();
    frames.clear();
}
} // namespace vantor
