/*
 * Hands out one fixed list of names, held in memory and shared by its callers, without looking at
 * the disk.
 */
#pragma once
// The game's sound files by base name (each is "sounds/<name>.mp3"): what the art tool must make
// and what test fixtures lay out for the sound module to find.

#include <string>
#include <vector>

namespace testsupport {

// Being inline, the function and its static list are one and the same in all source files that
// include this header. The reference stays good until static objects are destroyed at exit, so
// callers need no copy.
inline const std::vector<std::string>& soundFiles() {
    // Built on the first call and reused after that. An entry carries neither folder nor
    // extension: "tap" has to become "sounds/tap.mp3" before it can be compared with a full file
    // name.
    static const std::vector<std::string> names = {"tap",
                                                   "cell",
                                                   "correct_word",
                                                   "break_word",
                                                   "hint",
                                                   "long_fly",
                                                   "wheel_of_fortune_tick",
                                                   "fly",
                                                   "fly_card",
                                                   "point",
                                                   "sniff",
                                                   "steal",
                                                   "game_win",
                                                   "woosh",
                                                   "level_end_tick",
                                                   "level_end_tick1",
                                                   "applause",
                                                   "open_star",
                                                   "alarm_clock",
                                                   "cheer",
                                                   "refuse",
                                                   "game_music1",
                                                   "game_music2",
                                                   "game_music3"};
    return names;
}

}  // namespace testsupport
