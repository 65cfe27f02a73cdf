// Sounds: spoken names and numbers in every language of the game (espeak-ng, tidied by sox),
// tones, effects and the three music loops synthesised here sample by sample, everything
// encoded with lame.
#include "Generator.h"
#include "Process.h"
#include "ResourceNames.h"
#include "animals/AnimalNames.h"
#include "common/ChildWords.h"
#include "common/Language.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace assetgen {
namespace {

namespace rn = resource_names;
namespace fs = std::filesystem;

constexpr int rate = 44100;
using Samples = std::vector<double>;

// Writes a 44-byte header and then mono 16-bit PCM. The integers go out in the machine's own byte
// order, which is what WAV wants on a little-endian machine.
void writeWav(const fs::path& file, const Samples& s) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : s) {
        // Clamping first keeps the product within -32767 to 32767; a louder sample would otherwise
        // not fit into 16 bits.
        int16_t q = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        out.write(reinterpret_cast<const char*>(&q), 2);
    }
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Scales so that the loudest sample, of either sign, lands on peak: with m = 1.7 and peak 0.85,
// everything is halved. Silence is left alone, as there would be a division by zero.
void normalize(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

void encode(const Context& ctx, const fs::path& wav, const std::string& name) {
    fs::path mp3 = ctx.out.temp(name);
    runTool({"lame", "--silent", "--noreplaygain", "-m", "m", "-V5", wav.string(), mp3.string()});
    ctx.out.copyToBoth(mp3, name);
}

// Takes the samples by value, because normalize changes them in place. Sounds may therefore be
// mixed at any level above and leave here with the given peak.
void encodeSamples(const Context& ctx, Samples s, const std::string& name, double peak = 0.85) {
    normalize(s, peak);
    fs::path wav = ctx.out.temp(name + ".wav");
    writeWav(wav, s);
    encode(ctx, wav, name);
}

// A struck tone: partials with their own decays and a short attack.
void addTone(Samples& s, size_t start, double freq, const std::vector<double>& ratios, const std::vector<double>& amps,
             const std::vector<double>& decays, double length, double gain, bool wrap = false) {
    size_t n = size_t(length * rate);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // Rises from 0 over 4 ms, about 176 samples, so the tone does not start with a jump.
        double env = std::min(1.0, t / 0.004);
        double v = 0;
        // Partial p sounds at freq * ratios[p] and falls to about 37 % of its strength in
        // decays[p] seconds. The index runs over ratios, so amps and decays must be at least as
        // long.
        for (size_t p = 0; p < ratios.size(); ++p)
            v += amps[p] * std::exp(-t / decays[p]) * std::sin(2 * M_PI * freq * ratios[p] * t);
        size_t at = start + i;
        // In a loop the tail goes on at the start of the buffer, which must not be empty; in a
        // single sound it is cut off at the end.
        if (wrap) at %= s.size();
        else if (at >= s.size()) break;
        s[at] += gain * env * v;
    }
}

void bell(Samples& s, size_t at, double f, double gain, bool wrap = false) {
    addTone(s, at, f, {1, 2.0, 2.76, 5.4}, {1, 0.5, 0.35, 0.18}, {1.2, 0.7, 0.45, 0.2}, 2.2, gain, wrap);
}
void marimba(Samples& s, size_t at, double f, double gain, bool wrap = false) {
    addTone(s, at, f, {1, 4.0, 9.9}, {1, 0.35, 0.1}, {0.42, 0.12, 0.04}, 1.0, gain, wrap);
}

// Note 69 is 440 Hz and 12 steps double it: 81 gives 880, 60 about 261.6.
double noteFreq(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Seeded white noise through a resonant band-pass whose centre follows `centre(t)`.
Samples filteredNoise(double length, unsigned seed, const std::function<double(double)>& centre,
                      const std::function<double(double)>& envelope, double q) {
    Rng rng(seed);
    size_t n = size_t(length * rate);
    Samples out(n);
    // The two filter states carry over from sample to sample, so the order below matters: low is
    // moved first, high uses the new low and the old band, and band is moved last.
    double low = 0, band = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // Capping the centre at rate / 6 = 7350 Hz keeps f at or below 2 * sin(pi / 6) = 1, where
        // this filter stays stable. The highest centre asked for here is the shaker's 7000.
        double f = 2 * std::sin(M_PI * std::min(centre(t), rate / 6.0) / rate);
        double in = rng.range(-1, 1);
        low += f * band;
        double high = in - low - band / q;
        band += f * high;
        out[i] = band * envelope(t);
    }
    return out;
}

Samples clickSound() {
    Samples s = filteredNoise(0.06, 5, [](double) { return 3500.0; },
                              [](double t) { return std::exp(-t / 0.006); }, 2.0);
    addTone(s, 0, 1800, {1}, {1}, {0.01}, 0.05, 0.6);
    return s;
}

Samples cameraSound() {
    // The additions below have no bounds check and rely on this length: the second burst ends at
    // 0.11 + 0.08 = 0.19 s and the sweep at 0.135 s, both inside 0.35 s.
    Samples s(size_t(0.35 * rate));
    for (double at : {0.0, 0.11}) {
        Samples c = filteredNoise(0.08, unsigned(at * 1000) + 7, [](double) { return 2500.0; },
                                  [](double t) { return std::exp(-t / 0.012); }, 1.5);
        for (size_t i = 0; i < c.size(); ++i) s[size_t(at * rate) + i] += c[i];
    }
    Samples w = filteredNoise(0.12, 9, [](double t) { return 1500 + 6000 * t; },
                              [](double t) { return 0.3 * std::sin(M_PI * t / 0.12); }, 1.0);
    for (size_t i = 0; i < w.size(); ++i) s[size_t(0.015 * rate) + i] += w[i];
    return s;
}

Samples pageSound() {
    return filteredNoise(0.45, 11, [](double t) { return 900 + 2600 * t; },
                         [](double t) { return std::pow(std::sin(M_PI * t / 0.45), 2) * (1 + 0.5 * std::sin(t * 90)); }, 0.8);
}

Samples sparkleSound() {
    Samples s(size_t(1.4 * rate));
    Rng rng(13);
    for (int i = 0; i < 16; ++i) {
        double at = rng.range(0, 0.9);
        // Later bells are quieter, down to a factor of 0.46 at 0.9 s. A bell rings for 2.2 s,
        // longer than what is left of the buffer, so addTone cuts each one at 1.4 s.
        bell(s, size_t(at * rate), rng.range(2500, 5200), rng.range(0.25, 0.6) * (1 - at * 0.6));
    }
    return s;
}

Samples whooshSound() {
    return filteredNoise(0.8, 17, [](double t) { return 300 + 3600 * std::sin(M_PI * t / 0.8); },
                         [](double t) { return std::sin(M_PI * t / 0.8); }, 3.0);
}

// A loop of `bars` bars whose notes wrap round its end, so the last beat runs into the first.
struct Loop {
    Samples s;
    double beat;
    // Turns a beat into a sample index and wraps it: in a loop of 40 beats, beat 41 lands on beat
    // 1.
    size_t at(double beats) const { return size_t(beats * beat * rate) % s.size(); }
};

Loop makeLoop(double bpm, int bars) {
    Loop l;
    l.beat = 60.0 / bpm;
    // Four beats a bar: 100 bpm and 10 bars make 40 beats of 0.6 s, or 1058400 samples.
    l.s.assign(size_t(bars * 4 * l.beat * rate), 0.0);
    return l;
}

void pad(Loop& l, double startBeat, double beats, const std::vector<int>& chord, double gain, double brightness) {
    size_t n = size_t(beats * l.beat * rate);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate, len = double(n) / rate;
        // The lowest of the three wins, which gives a ramp of 0.35 s up, a flat middle and a ramp
        // down; at t = 0.175 it is 0.5.
        double env = std::min({1.0, t / 0.35, (len - t) / 0.35 + 0.0});
        env = std::max(env, 0.0);
        double v = 0;
        for (int m : chord) {
            // Each note is a sine, some third harmonic set by brightness, and a copy 0.3 %
            // sharper. Against note 60 the copy beats about 0.8 times a second, which makes the
            // pad waver.
            double f = noteFreq(m);
            v += std::sin(2 * M_PI * f * t) + brightness * std::sin(2 * M_PI * f * 3 * t) / 3 +
                 0.5 * std::sin(2 * M_PI * f * 1.003 * t);
        }
        l.s[(l.at(startBeat) + i) % l.s.size()] += gain * env * v / chord.size();
    }
}

void thump(Loop& l, double beat, double gain) {
    size_t start = l.at(beat);
    for (size_t i = 0; i < size_t(0.25 * rate); ++i) {
        double t = double(i) / rate;
        double f = 60 + 90 * std::exp(-t / 0.03);
        l.s[(start + i) % l.s.size()] += gain * std::exp(-t / 0.09) * std::sin(2 * M_PI * f * t);
    }
}

void shaker(Loop& l, double beat, double gain, unsigned seed) {
    Samples n = filteredNoise(0.08, seed, [](double) { return 7000.0; }, [](double t) { return std::exp(-t / 0.02); }, 1.2);
    size_t start = l.at(beat);
    for (size_t i = 0; i < n.size(); ++i) l.s[(start + i) % l.s.size()] += gain * n[i];
}

Samples polarMusic() {
    Loop l = makeLoop(100, 10);  // 24 s
    const std::vector<std::vector<int>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {60, 64, 67},
                                                  {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {53, 57, 60}, {55, 59, 62}};
    const int melody[] = {76, 79, 81, 79, 76, 74, 72, 74, 76, 72, 69, 72, 74, 76, 74, 71,
                          76, 79, 81, 84, 81, 79, 76, 79, 77, 76, 74, 72, 74, 71, 67, 72};
    for (int bar = 0; bar < 10; ++bar) {
        pad(l, bar * 4, 4, chords[bar], 0.18, 0.2);
        for (int b = 0; b < 4; ++b) shaker(l, bar * 4 + b + 0.5, 0.08, bar * 4 + b);
    }
    // 32 notes spaced 1.25 beats fill the 40 beats exactly. The last starts at 38.75 and rings
    // past the end, so wrapping is needed for a seamless repeat.
    for (int i = 0; i < 32; ++i) bell(l.s, l.at(i * 1.25), noteFreq(melody[i]), 0.28, true);
    return l.s;
}

Samples savannahMusic() {
    Loop l = makeLoop(112, 12);  // about 25.7 s
    const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
    const int riff[] = {69, 72, 76, 72, 74, 72, 69, 67, 69, 72, 76, 79, 76, 74, 72, 74};
    for (int bar = 0; bar < 12; ++bar) {
        pad(l, bar * 4, 4, chords[bar % 4], 0.1, 0.1);
        thump(l, bar * 4, 0.5);
        thump(l, bar * 4 + 2.5, 0.35);
        for (int e = 0; e < 8; ++e) shaker(l, bar * 4 + e * 0.5, e % 2 ? 0.05 : 0.09, bar * 8 + e);
        for (int n = 0; n < 8; ++n) {
            // Odd bars play the second half of the riff, the third bar of each four goes up 5
            // semitones, and everything drops an octave: bar 2, note 0 is 69 + 5 - 12 = 62.
            int note = riff[(bar % 2) * 8 + n] + (bar % 4 == 2 ? 5 : 0) - 12;
            marimba(l.s, l.at(bar * 4 + n * 0.5), noteFreq(note), n % 2 ? 0.25 : 0.35, true);
        }
    }
    return l.s;
}

Samples halloweenMusic() {
    Loop l = makeLoop(96, 10);  // 25 s
    const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {52, 56, 59}, {57, 60, 64}, {50, 53, 57},
                                                  {52, 56, 59}, {57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}};
    const int tune[] = {69, 72, 71, 68, 69, 64, 65, 64, 69, 72, 76, 75, 76, 71, 72, 68};
    for (int bar = 0; bar < 10; ++bar) {
        pad(l, bar * 4, 4, chords[bar], 0.16, 0.6);
        thump(l, bar * 4, 0.3);
        thump(l, bar * 4 + 2, 0.2);
    }
    for (int i = 0; i < 40; ++i) {
        // The 40 beats hold the 16-note tune two and a half times; the second pass, beats 16 to
        // 31, is an octave higher.
        int note = tune[i % 16] + (i >= 16 && i < 32 ? 12 : 0);
        marimba(l.s, l.at(i), noteFreq(note), 0.3, true);
        if (i % 4 == 3) bell(l.s, l.at(i + 0.5), noteFreq(note + 12), 0.08, true);
    }
    return l.s;
}

void speak(const Context& ctx, const std::string& text, const std::string& name, const std::string& voice, int pitch,
           int speed) {
    fs::path raw = ctx.out.temp(name + ".speech.wav");
    fs::path tidy = ctx.out.temp(name + ".wav");
    runTool({"espeak-ng", "-v", voice, "-p", std::to_string(pitch), "-s", std::to_string(speed), "-a", "180", "-w",
             raw.string(), text});
    // -R makes sox's random numbers repeatable and -D turns dithering off, so equal speech gives
    // equal samples. norm sets the peak to -1 dB, then pad adds 0.04 s of silence before and 0.12
    // s after.
    runTool({"sox", "-R", "-D", raw.string(), "-r", "44100", tidy.string(), "norm", "-1", "pad", "0.04", "0.12"});
    encode(ctx, tidy, name);
}

// The voice each language of the game speaks with.
std::string voiceOf(const std::string& language) {
    static const std::map<std::string, std::string> voices = {
        {"en", "en-us"}, {"de", "de"}, {"fr", "fr"}, {"es", "es"},
        {"it", "it"},    {"pt", "pt-br"}, {"nl", "nl"}, {"pl", "pl"},
    };
    auto found = voices.find(language);
    // addSpokenJobs asks for the voice first, so a language missing from the table throws while
    // jobs are being added, before any of its own exists.
    if (found == voices.end()) throw std::runtime_error("no voice for the language '" + language + "'");
    return found->second;
}

// The names, the cheers and the Halloween dots' numbers in one language, each file under
// the language's folder ("de/sounds/3.mp3"); English keeps the game's own names.
void addSpokenJobs(JobList& jobs, const Context& ctx, const std::string& language) {
    // The jobs below copy language and voice, which end with this function, but hold ctx by
    // reference, so ctx must outlive them.
    const std::string voice = voiceOf(language);
    for (int id = 1; id <= rn::animalCount; ++id)
        jobs.add("name " + language + " " + std::to_string(id), 1, [&ctx, language, voice, id] {
            speak(ctx, std::string(AnimalNames::spoken(language, id)), rn::localized(language, rn::animalNameSound(id)),
                  voice, 55, 140);
        });
    // The cheers of a solved level and of the memory game's result, in the words its pictures show.
    jobs.add("cheers " + language, 1, [&ctx, language, voice] {
        const ChildWords& words = ChildWords::of(language);
        speak(ctx, words.hooray, rn::localized(language, rn::yaySound()), voice, 85, 120);
        speak(ctx, words.wellDone, rn::localized(language, rn::wowSound()), voice, 80, 110);
    });
    // Digits, so that each voice says its own language's numbers.
    for (int k = 1; k <= rn::halloweenDotCount; ++k)
        jobs.add("number " + language + " " + std::to_string(k), 1, [&ctx, language, voice, k] {
            speak(ctx, std::to_string(k), rn::localized(language, rn::numberSound(k)), voice, 60, 140);
        });
}

}  // namespace

// Adds 55 jobs for each language, 44 names, one for the cheers and 10 numbers, then five jobs for
// sounds shared by all languages.
void addSoundJobs(JobList& jobs, const Context& ctx) {
    for (const std::string& language : Language::available()) addSpokenJobs(jobs, ctx, language);
    jobs.add("tones", 1, [&ctx] {
        const int bells[6] = {84, 86, 88, 91, 93, 96};  // C major pentatonic from C6
        for (int n = 1; n <= 6; ++n) {
            Samples s(size_t(2.2 * rate));
            bell(s, 0, noteFreq(bells[n - 1]), 1.0);
            encodeSamples(ctx, s, rn::bellSound(n), 0.8);
        }
        const int bars[4] = {60, 64, 67, 72};  // C major arpeggio
        for (int n = 1; n <= 4; ++n) {
            Samples s(size_t(1.0 * rate));
            marimba(s, 0, noteFreq(bars[n - 1]), 1.0);
            encodeSamples(ctx, s, rn::marimbaSound(n), 0.8);
        }
    });
    jobs.add("effects sounds", 1, [&ctx] {
        // These five names are written out again in requiredSounds; the two lists must agree,
        // "sparcles" included.
        encodeSamples(ctx, clickSound(), "sounds/click.mp3");
        encodeSamples(ctx, cameraSound(), "sounds/camera.mp3");
        encodeSamples(ctx, pageSound(), "sounds/book.mp3");
        encodeSamples(ctx, sparkleSound(), "sounds/sparcles.mp3");
        encodeSamples(ctx, whooshSound(), "sounds/transition.mp3", 0.7);
    });
    jobs.add("music polar", 12, [&ctx] { encodeSamples(ctx, polarMusic(), rn::musicLoop(1), 0.7); });
    jobs.add("music savannah", 12, [&ctx] { encodeSamples(ctx, savannahMusic(), rn::musicLoop(2), 0.7); });
    jobs.add("music halloween", 12, [&ctx] { encodeSamples(ctx, halloweenMusic(), rn::musicLoop(3), 0.7); });
}

}  // namespace assetgen
