/*
 * Checks that posted tasks wait until runPending is called, then run on the calling thread in post
 * order, and that the call returns how many ran.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/TaskQueue.h"

using namespace engine;

TEST(TaskQueue, TasksFromOtherThreadsRunOnTheCallerInPostOrder) {
    TaskQueue queue;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) queue.post([&ran, i] { ran.push_back(i); });
    });
    // After the join all three posts are done, and the vector can be read without a lock.
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.runPending(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST(TaskQueue, TasksPostedWhileRunningWaitForTheNextRun) {
    TaskQueue queue;
    int second = 0;
    // The inner post happens during the run, which must take only the tasks queued at its start:
    // it returns 1 and leaves 1 pending.
    queue.post([&] { queue.post([&] { ++second; }); });
    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(queue.pending(), 1u);
    queue.runPending();
    EXPECT_EQ(second, 1);
}
