#pragma once
// The game's own work in each animation frame, for the web benchmark (bench/web): the time
// the main loop's callback takes, without the display's cadence around it. Kept in a ring
// of the last frames, which the page reads through functions exported to JavaScript:
//   Module._shrine_frames()                   frames recorded so far
//   Module._shrine_frame_times(out, n)        copies the last n durations (ms, float) to out,
//                                             oldest first; returns how many it copied
// Also marks the first presented frame for the page (performance.mark "shrine-first-frame").

namespace engine {

void RecordFrameTime(double ms);
void MarkFirstFrame();

}  // namespace engine
