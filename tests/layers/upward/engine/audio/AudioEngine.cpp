// One folder, two layers: the SDL mixer sits above the audio interface.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioEngine.h"
