#include "platform/imageDecoder.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/files_sdl.h"

namespace engine {

ImageDecoder::ImageDecoder(int workers) {
    // The decoders' libraries are set up once here, on the creating thread, never lazily by two
    // workers at once.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // No workers: a platform without threads decodes every picture on the game thread, the ones
    // asked for early one at a time as the game takes what is finished.
    // SDL keeps an error message per thread (a picture that is missing or will not decode sets
    // one); a worker frees its own as it ends, or every decoder would leave them behind.
    for (int i = 0; i < std::max(0, workers); ++i)
        workers_.emplace_back([this] {
            work();
            SDL_TLSCleanup();
        });
}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Queued work is dropped, but a worker in the middle of a picture finishes it before it
        // sees the flag.
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
    // Only after the joins, since a worker may store one last surface until then.
    for (auto& [path, job] : jobs_)
        if (job.result.surface) SDL_FreeSurface(job.result.surface);
}

bool ImageDecoder::fullyOpaque(SDL_Surface* picture) {
    if (!picture) return false;
    if (SDL_HasColorKey(picture)) return false;
    if (!SDL_ISPIXELFORMAT_ALPHA(picture->format->format) && !picture->format->palette) return true;
    const bool converted = picture->format->format != SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* argb = converted ? SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0) : picture;
    if (!argb) return false;
    bool opaque = true;
    if (SDL_LockSurface(argb) == 0) {
        for (int y = 0; y < argb->h && opaque; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    opaque = false;
                    break;
                }
        }
        SDL_UnlockSurface(argb);
    } else {
        opaque = false;
    }
    if (converted) SDL_FreeSurface(argb);
    return opaque;
}

ImageDecoder::Decoded ImageDecoder::decodeFile(const std::string& path) {
    Decoded d;
    SDL_RWops* rw = openForReading(path);
    if (!rw) {
        d.error = "cannot open the file";
        return d;
    }
    d.surface = IMG_Load_RW(rw, 1);
    if (!d.surface) {
        d.error = IMG_GetError();
        return d;
    }
    // Kept in the format textures are made in, so that the game thread's upload is a plain copy
    // and the opacity scan below needs no copy of its own. A colour key becomes transparency.
    // A picture without alpha (a JPEG) is opaque without looking.
    const bool keyed = SDL_HasColorKey(d.surface);
    const bool mayShowThrough =
        SDL_ISPIXELFORMAT_ALPHA(d.surface->format->format) || d.surface->format->palette;
    if (d.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(d.surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(d.surface);
            d.surface = argb;
        }
    }
    d.opaque = !keyed && (!mayShowThrough || fullyOpaque(d.surface));
    return d;
}

void ImageDecoder::request(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || jobs_.count(path)) return;
        jobs_[path].order = nextOrder_++;
        queue_.push_back(path);
    }
    wake_.notify_one();
}

void ImageDecoder::requestFirst(const std::vector<std::string>& paths) {
    size_t added = 0;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // Back to front, so that each lands before the ones after it.
        for (auto p = paths.rbegin(); p != paths.rend(); ++p) {
            auto it = jobs_.find(*p);
            if (it != jobs_.end() && it->second.state != State::Queued) continue;  // under way or done
            if (it != jobs_.end()) {
                if (auto q = std::find(queue_.begin(), queue_.end(), *p); q != queue_.end()) queue_.erase(q);
            } else {
                jobs_[*p].order = nextOrder_++;
                ++added;
            }
            queue_.push_front(*p);
            ++stats_.movedAhead;
        }
    }
    if (added > 1)
        wake_.notify_all();
    else if (added == 1)
        wake_.notify_one();
}

bool ImageDecoder::requested(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return jobs_.count(path) != 0;
}

bool ImageDecoder::finished(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = jobs_.find(path);
    return it == jobs_.end() || it->second.state == State::Done;
}

ImageDecoder::Decoded ImageDecoder::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    auto it = jobs_.find(path);
    if (it != jobs_.end() && it->second.state == State::Decoding) {
        ++stats_.waited;
        // Each finished job wakes every waiter, so the wait checks its own path. It also ends when
        // the job has gone, taken by another caller; the picture is then decoded below.
        done_.wait(lock, [&] {
            auto j = jobs_.find(path);
            return j == jobs_.end() || j->second.state == State::Done;
        });
        it = jobs_.find(path);
    } else if (it != jobs_.end() && it->second.state == State::Done) {
        ++stats_.ready;
    }
    if (it != jobs_.end() && it->second.state == State::Done) {
        // Copies the surface pointer, not the pixels; erasing the job leaves the caller as the
        // only owner.
        Decoded d = it->second.result;
        jobs_.erase(it);
        return d;
    }
    // Not started: decoding it here is quicker than waiting behind the queue.
    if (it != jobs_.end()) {
        // Out of the queue as well, or a worker would decode it a second time.
        queue_.erase(std::remove(queue_.begin(), queue_.end(), path), queue_.end());
        jobs_.erase(it);
    }
    ++stats_.onTheSpot;
    // Unlocked, so the workers can go on while the caller decodes.
    lock.unlock();
    return decodeFile(path);
}

std::vector<std::pair<std::string, ImageDecoder::Decoded>> ImageDecoder::takeFinished() {
    if (workers_.empty()) decodeOneQueued();
    std::vector<std::pair<std::string, Decoded>> out;
    std::vector<std::pair<std::uint64_t, std::string>> done;
    std::lock_guard lock(mutex_);
    for (const auto& [path, job] : jobs_)
        if (job.state == State::Done) done.emplace_back(job.order, path);
    std::sort(done.begin(), done.end());
    for (const auto& [order, path] : done) {
        auto it = jobs_.find(path);
        out.emplace_back(path, it->second.result);
        jobs_.erase(it);
        ++stats_.ready;
    }
    return out;
}

void ImageDecoder::waitIdle() {
    if (workers_.empty())
        while (decodeOneQueued()) {
        }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
}

void ImageDecoder::clear() {
    std::unique_lock lock(mutex_);
    for (const auto& path : queue_) jobs_.erase(path);
    queue_.clear();
    // A picture under way cannot be stopped: its surface arrives in the table first and is freed
    // with the others.
    done_.wait(lock, [&] { return busy_ == 0; });
    for (auto& [path, job] : jobs_)
        if (job.result.surface) SDL_FreeSurface(job.result.surface);
    jobs_.clear();
}

ImageDecoder::Stats ImageDecoder::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

bool ImageDecoder::decodeOneQueued() {
    std::string path;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return false;
        path = std::move(queue_.front());
        queue_.pop_front();
    }
    Decoded d = decodeFile(path);
    std::lock_guard lock(mutex_);
    if (auto it = jobs_.find(path); it != jobs_.end()) {
        it->second.state = State::Done;
        it->second.result = d;
    } else if (d.surface) {
        SDL_FreeSurface(d.surface);
    }
    return true;
}

void ImageDecoder::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        jobs_[path].state = State::Decoding;
        // Raised under the same lock as the pop, so waitIdle cannot see an empty queue and no busy
        // worker while a picture is in hand.
        ++busy_;
        lock.unlock();
        Decoded d = decodeFile(path);
        lock.lock();
        --busy_;
        // Without a job nobody could take the surface, so it is freed here.
        if (auto it = jobs_.find(path); it != jobs_.end()) {
            it->second.state = State::Done;
            it->second.result = d;
        } else if (d.surface) {
            SDL_FreeSurface(d.surface);
        }
        // Takers of different paths, waitIdle and clear share this condition, so all are woken to
        // check their own.
        done_.notify_all();
    }
}

}  // namespace engine
