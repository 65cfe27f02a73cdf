// A fixed set of worker threads that run independent generation jobs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Job {
    std::string label;
    double cost;  // rough relative cost: expensive jobs start first so the threads finish together
    std::function<void()> run;
};

class JobList {
public:
    void add(std::string label, double cost, std::function<void()> run) {
        jobs_.push_back({std::move(label), cost, std::move(run)});
    }
    std::vector<Job>& jobs() { return jobs_; }

private:
    std::vector<Job> jobs_;
};

// Returns the number of failed jobs; failures are reported on stderr.
int runJobs(std::vector<Job>& jobs, unsigned threads, bool verbose);

}  // namespace assetgen
