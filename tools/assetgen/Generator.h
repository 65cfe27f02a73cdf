// The parts of the resource tree, each adding its generation jobs.
#pragma once

#include "AnimalDrawings.h"
#include "Canvas.h"
#include "Emoji.h"
#include "JobPool.h"

#include <filesystem>

namespace assetgen {

struct Context {
    Output out;
    EmojiSet emoji;
    std::filesystem::path fontFile;  // the rounded TTF copied as the game's hand-written font
    AnimalDrawings drawings;         // our own drawings, used instead of the emoji where they exist
};

void addAnimalJobs(JobList& jobs, const Context& ctx);   // frames, blinks, map pictures, cut sets, cards, puzzles
void addMapJobs(JobList& jobs, const Context& ctx);      // the three maps' layers
void addSceneJobs(JobList& jobs, const Context& ctx);    // level backgrounds and finished scenes
void addUiJobs(JobList& jobs, const Context& ctx);       // buttons, markers, popups, book, lock, more games, logos
void addEffectJobs(JobList& jobs, const Context& ctx);   // drifting effects, decorations, night visitors, mascot
void addSoundJobs(JobList& jobs, const Context& ctx);    // names, numbers, cheers, tones, effects, music
void addMediaJobs(JobList& jobs, const Context& ctx);    // intro video and font
void addIconJobs(JobList& jobs, const Context& ctx);     // the desktop icon in every size, beside the folders

// Written after everything else: one picture for review.
void writeContactSheet(const Context& ctx);

}  // namespace assetgen
