#pragma once

#include "HistoryFrame.h"

#include <deque>

namespace vantor
{
/** The past input frames, newest at the front, following a target length one frame at a time:
    longer than the target it drops its oldest frames; shorter it grows by one new frame; at the
    target it moves its oldest frame to the front for reuse. The length never exceeds maxFrames,
    whatever unit the target was worked out in (a full-size frame at 1080p holds 8 MB). */
class FrameHistory
{
public:
    static constexpr int maxFrames = 600;

    /** Trims to `length` (cut to 0 .. maxFrames), then grows by a frame of this size or rotates. */
    void follow (int length, unsigned int width, unsigned int height);

    bool isEmpty() const { return frames.empty(); }
    size_t size() const { return frames.size(); }
    /** The frame `age` frames old (0 = the front); the oldest there is for larger ages. */
    const HistoryFrame& at (size_t age) const;
    const HistoryFrame& front() const { return frames.front(); }

    /** Frees every frame's GL objects and empties the history. */
    void release();

private:
    std::deque<HistoryFrame> frames;
};
} // namespace vantor
