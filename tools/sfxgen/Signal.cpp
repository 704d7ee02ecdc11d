/*
 * Holds one row of samples as doubles, which sounds are mixed into, filtered in place and finally
 * converted to 16-bit values. In a looping signal, add wraps positions round the ends and the
 * filters run through runLaps, so that the end flows into the beginning. Call finish after all
 * mixing and filtering and just before toPcm16, because it sets the peak that later changes would
 * shift.
 */
#include "tools/sfxgen/Signal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ts::sfxgen {

Signal::Signal(int rate, double seconds, bool looping)
    : rate_(rate),
      looping_(looping),
      samples_(static_cast<size_t>(std::llround(seconds * rate)), 0.0) {}

// `gen` gets the index within the sound, not the position in the signal, so a sound that starts
// before 0 in a non-looping signal is heard from its middle. In a loop of 1000 samples, a sound
// starting at 990 puts its sample 15 at position 5.
void Signal::add(double start, size_t length, const std::function<double(size_t)>& gen) {
    const size_t n = samples_.size();
    if (n == 0) return;
    const long long first = std::llround(start * rate_);
    for (size_t i = 0; i < length; ++i) {
        long long at = first + static_cast<long long>(i);
        if (looping_) {
            at %= static_cast<long long>(n);
            // The remainder keeps the sign in C++: -3 % 1000 is -3, which becomes 997 here.
            if (at < 0) at += static_cast<long long>(n);
        } else if (at < 0 || at >= static_cast<long long>(n)) {
            continue;
        }
        samples_[static_cast<size_t>(at)] += gen(i);
    }
}

void Signal::add(const Signal& other, double gain) {
    const size_t n = std::min(samples_.size(), other.samples_.size());
    for (size_t i = 0; i < n; ++i) samples_[i] += gain * other.samples_[i];
}

// Runs a looping signal through the filter twice in a row and keeps the second lap, whose start
// already carries the filter's memory of the end. Starting from silence would leave a jump at the
// seam. The filter must not change the vector's size.
void Signal::runLaps(const std::function<void(std::vector<double>&)>& filter) {
    if (!looping_) {
        filter(samples_);
        return;
    }
    const size_t n = samples_.size();
    std::vector<double> twice(2 * n);
    std::copy(samples_.begin(), samples_.end(), twice.begin());
    std::copy(samples_.begin(), samples_.end(), twice.begin() + static_cast<long>(n));
    filter(twice);
    std::copy(twice.begin() + static_cast<long>(n), twice.end(), samples_.begin());
}

void Signal::lowPass(double cutoffHz) {
    // The output moves by this fraction of the remaining distance at each sample: 1000 Hz at a
    // rate of 44100 gives about 0.13.
    const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / rate_);
    runLaps([a](std::vector<double>& x) {
        double y = 0;
        for (double& v : x) v = (y += a * (v - y));
    });
}

void Signal::highPass(double cutoffHz) {
    const double r = std::exp(-2.0 * std::numbers::pi * cutoffHz / rate_);
    runLaps([r](std::vector<double>& x) {
        double prevIn = 0, prevOut = 0;
        for (double& v : x) {
            // Passes on changes of the input and lets the old output fade, so a constant level
            // dies away.
            const double out = v - prevIn + r * prevOut;
            prevIn = v;
            v = prevOut = out;
        }
    });
}

namespace {

// A ring buffer. Reading before writing in each step gives the value written `length` steps ago.
// The minimum length of 1 keeps the index and the remainder valid.
class Delay {
  public:
    explicit Delay(size_t length) : line_(std::max<size_t>(length, 1), 0.0) {}
    double read() const { return line_[pos_]; }
    void write(double v) {
        line_[pos_] = v;
        pos_ = (pos_ + 1) % line_.size();
    }

  private:
    std::vector<double> line_;
    size_t pos_ = 0;
};

}  // namespace

// Averages four parallel combs, sends the result through two all-passes in series, and blends it
// with the dry sample by `wet`.
void Signal::reverb(double roomSeconds, double decay, double wet) {
    // Mutually prime comb lengths keep the echoes from piling up into a metallic ring.
    constexpr std::array<double, 4> kCombs = {1.0, 1.137, 1.283, 1.391};
    constexpr std::array<double, 2> kAllPasses = {0.173, 0.061};
    const int rate = rate_;
    runLaps([&](std::vector<double>& x) {
        std::vector<Delay> combs;
        std::vector<double> feedback;
        for (double c : kCombs) {
            // A comb of 0.05 s with a decay of 1 s feeds back 10^-0.15, about 0.71; its 20 trips
            // in that second multiply to 0.001.
            const double len = roomSeconds * c;
            combs.emplace_back(static_cast<size_t>(len * rate));
            // Each comb decays by 60 dB over `decay` seconds.
            feedback.push_back(std::pow(10.0, -3.0 * len / decay));
        }
        std::vector<Delay> passes;
        for (double p : kAllPasses)
            passes.emplace_back(static_cast<size_t>(roomSeconds * p * rate));
        std::vector<double> damp(combs.size(), 0.0);
        for (double& v : x) {
            double sum = 0;
            for (size_t k = 0; k < combs.size(); ++k) {
                const double out = combs[k].read();
                damp[k] = out * 0.7 + damp[k] * 0.3;  // darker tails, like a real room
                combs[k].write(v + damp[k] * feedback[k]);
                sum += out;
            }
            double y = sum / static_cast<double>(combs.size());
            for (Delay& ap : passes) {
                // The all-pass spreads echoes in time without favouring a frequency; that needs
                // the same factor 0.5 in both formulas.
                const double delayed = ap.read();
                const double in = y + 0.5 * delayed;
                ap.write(in);
                y = delayed - 0.5 * in;
            }
            v = v * (1.0 - wet) + y * wet;
        }
    });
}

// The order matters: the mean is removed before the fades, so the ends stay at zero, and the peak
// is measured last, so it is met exactly. Loops get no fades, which would be heard as a dip on
// each lap.
void Signal::finish(double peakDbfs, double fadeInSeconds, double fadeOutSeconds) {
    highPass(15.0);
    const size_t n = samples_.size();
    if (n == 0) return;
    double mean = 0;
    for (double v : samples_) mean += v;
    mean /= static_cast<double>(n);
    for (double& v : samples_) v -= mean;
    if (!looping_) {
        // Raised-cosine ramps: the first and last samples are exactly zero.
        const size_t in = std::min(n, std::max<size_t>(1, fadeInSeconds * rate_));
        const size_t out = std::min(n, std::max<size_t>(1, fadeOutSeconds * rate_));
        for (size_t i = 0; i < in; ++i) {
            samples_[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / in);
        }
        for (size_t i = 0; i < out; ++i) {
            samples_[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / out);
        }
    }
    double peak = 0;
    for (double v : samples_) peak = std::max(peak, std::abs(v));
    // Silence has no peak to scale and would divide by zero.
    if (peak <= 0) return;
    const double gain = std::pow(10.0, peakDbfs / 20.0) / peak;
    for (double& v : samples_) v *= gain;
}

std::vector<int16_t> Signal::toPcm16() const {
    std::vector<int16_t> pcm(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) {
        // Clamping comes first so that the result fits 16 bits; -1.0 becomes -32767.
        const double v = std::clamp(samples_[i], -1.0, 1.0) * 32767.0;
        pcm[i] = static_cast<int16_t>(std::lround(v));
    }
    return pcm;
}

}  // namespace ts::sfxgen
