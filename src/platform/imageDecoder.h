#pragma once
// Decodes picture files into SDL surfaces on worker threads, so the game thread only uploads
// them as textures (SDL textures belong to the thread that renders). A picture asked for early is
// usually ready by its first draw; the pictures a frame needs now go ahead of everything asked
// for earlier, so the workers decode them side by side; one under way is waited for alone, and
// one no worker is free for yet is decoded by the caller rather than left queued.

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class ImageDecoder {
public:
    // A decoded picture: null `surface` with `error` set when the file is missing or undecodable.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        bool opaque = false;  // no pixel anywhere lets what is below show through
        std::string error;
    };
    // How each picture taken so far was come by.
    struct Stats {
        std::uint64_t ready = 0;       // decoded on a worker before it was needed
        std::uint64_t waited = 0;      // being decoded when needed: waited for, that one alone
        std::uint64_t onTheSpot = 0;   // not asked for (or still queued): decoded by the caller
        std::uint64_t movedAhead = 0;  // put at the front of the queue by requestFirst
    };

    // `workers` threads decode; with none, the caller's thread does (see takeFinished).
    explicit ImageDecoder(int workers);
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Starts decoding `path` unless it is already queued, under way or waiting to be taken.
    void request(const std::string& path);
    // Puts these pictures at the front of the queue, in this order, ahead of atlases and pictures
    // asked for earlier: a frame needs them now. Those not asked for yet are asked for.
    void requestFirst(const std::vector<std::string>& paths);
    bool requested(const std::string& path) const;
    // Nothing of `path` is queued or under way: it is decoded, or was never asked for.
    bool finished(const std::string& path) const;
    // The picture, decoded now if it has to be; the caller owns the surface.
    Decoded take(const std::string& path);
    // Pictures decoded and not taken yet (their surfaces), oldest first; the caller owns them.
    std::vector<std::pair<std::string, Decoded>> takeFinished();
    // Blocks until nothing is queued or under way (tests and benchmarks).
    void waitIdle();
    // Drops what is queued and frees what was decoded and not taken.
    void clear();
    Stats stats() const;
    // Workers decode: a picture asked for finishes without the caller's help.
    bool threaded() const { return !workers_.empty(); }

    // Decodes one file on the calling thread.
    static Decoded decodeFile(const std::string& path);
    static bool fullyOpaque(SDL_Surface* picture);

private:
    enum class State { Queued, Decoding, Done };
    struct Job {
        State state = State::Queued;
        Decoded result;
        std::uint64_t order = 0;
    };
    void work();
    // Without workers: decodes the oldest queued picture on the caller; false when none is queued.
    bool decodeOneQueued();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // workers: a job came or the decoder ends
    std::condition_variable done_;  // takers: a job finished
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Job> jobs_;
    std::uint64_t nextOrder_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
    Stats stats_;
    std::vector<std::thread> workers_;
};

}  // namespace engine
