// A mono sample buffer in floating point, with the mixing, filtering and finishing steps the
// game's sounds are built from. A looping signal wraps: what runs past its end continues at
// its start, so a loop joins itself without a seam.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ts::sfxgen {

class Signal {
  public:
    Signal(int rate, double seconds, bool looping = false);

    int rate() const { return rate_; }
    bool looping() const { return looping_; }
    size_t size() const { return samples_.size(); }
    const std::vector<double>& samples() const { return samples_; }
    std::vector<double>& samples() { return samples_; }

    // Adds `length` samples of `gen(i)` from `start` on (time in seconds); past the end they
    // wrap for a looping signal and are dropped otherwise.
    void add(double start, size_t length, const std::function<double(size_t)>& gen);
    void add(const Signal& other, double gain = 1.0);

    // Filters. On a looping signal each is run over two laps and the second is kept, so the
    // filter's state at the start is the one it had at the end.
    void lowPass(double cutoffHz);
    void highPass(double cutoffHz);
    // A small room: four combs and two all-passes (Schroeder), mixed in at `wet`.
    void reverb(double roomSeconds, double decay, double wet);

    // Takes out any constant offset, scales the peak to `peakDbfs` and, unless the signal
    // loops, fades both ends so playback starts and stops without a click.
    void finish(double peakDbfs, double fadeInSeconds, double fadeOutSeconds);

    std::vector<int16_t> toPcm16() const;

  private:
    void runLaps(const std::function<void(std::vector<double>&)>& filter);

    int rate_;
    bool looping_;
    std::vector<double> samples_;
};

}  // namespace ts::sfxgen
