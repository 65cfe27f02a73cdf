/*
 * Decodes pictures on one worker thread and hands the results to the main thread's task queue.
 * decode appends a job and loop takes jobs from the front, so the single worker keeps them in the
 * order asked. The mutex guards the job list and the stopping flag; decoding runs without it, so
 * decode need not wait for a picture to finish.
 */
#include "engine/resources/PictureDecoder.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/TaskQueue.h"

namespace engine {

struct PictureDecoder::Impl {
    struct Job {
        std::string path;
        Done done;
    };
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Job> jobs;
    bool stopping = false;
    std::thread worker;

    void loop() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                ready.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            auto pixels = Image::decodeFile(job.path);
            // Checked again under the lock: once the destructor has set stopping, nothing more is
            // posted.
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) return;
            TaskQueue::main().post([done = std::move(job.done), pixels = std::move(pixels)]() mutable {
                done(std::move(pixels));
            });
        }
    }
};

PictureDecoder& PictureDecoder::shared() {
    static PictureDecoder decoder;
    return decoder;
}

PictureDecoder::PictureDecoder() : impl_(std::make_unique<Impl>()) {
    // Built first, so it outlives the worker at exit.
    TaskQueue::main();
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
        impl_->jobs.clear();
    }
    impl_->ready.notify_all();
    // Waits out a picture still being decoded, whose result is then dropped.
    if (impl_->worker.joinable()) impl_->worker.join();
}

void PictureDecoder::decode(const std::string& fullPath, Done done) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->jobs.push_back({fullPath, std::move(done)});
        // The thread starts with the first job; its loop waits for the mutex until this block
        // ends.
        if (!impl_->worker.joinable()) impl_->worker = std::thread([this] { impl_->loop(); });
    }
    impl_->ready.notify_one();
}

}  // namespace engine
