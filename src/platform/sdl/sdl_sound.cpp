// The speaker emulated with SDL audio: a square wave, as the PC speaker's timer gave.
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace platform {

namespace {

constexpr int kSampleRate = 44100;
constexpr int16_t kAmplitude = 2500;  // about -22 dB: a tone, not a blast

struct ToneState {
  bool tried = false;  // opening was attempted (and is not tried again)
  SDL_AudioDeviceID device = 0;
  std::atomic<int> hertz{0};
  double phase = 0;  // position in the current period, 0..1; the audio thread's own
};
ToneState tone;

void FillSamples(void*, Uint8* stream, int length) {
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const int count = length / static_cast<int>(sizeof(int16_t));
  const int hertz = tone.hertz.load(std::memory_order_relaxed);
  const double step = static_cast<double>(hertz) / kSampleRate;
  for (int i = 0; i < count; ++i) {
    samples[i] = hertz > 0 ? (tone.phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude))
                           : int16_t{0};
    tone.phase += step;
    if (tone.phase >= 1.0) tone.phase -= 1.0;
  }
}

bool OpenDevice() {
  tone.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = FillSamples;
  SDL_AudioSpec obtained{};
  tone.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (tone.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

void StartTone(int hertz) {
  if (!tone.tried) OpenDevice();
  if (tone.device == 0) return;
  tone.hertz.store(hertz, std::memory_order_relaxed);
  SDL_PauseAudioDevice(tone.device, 0);
}

void StopTone() {
  if (tone.device == 0) return;
  tone.hertz.store(0, std::memory_order_relaxed);
  SDL_PauseAudioDevice(tone.device, 1);
}

void CloseTone() {
  if (tone.device != 0) {
    SDL_CloseAudioDevice(tone.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  tone.device = 0;
  tone.tried = false;
}

}  // namespace platform
