#pragma once
// Which shard of a run this process plays: "I/N" (I from 0 to N - 1), or
// "auto" for a batch scheduler's array variables, in this order:
//   Slurm job arrays  (SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN) / SLURM_ARRAY_TASK_STEP of
//                     SLURM_ARRAY_TASK_COUNT (--array=10-16:2 is 4 shards)
//   Kubernetes Indexed Jobs  JOB_COMPLETION_INDEX, of the count given (the Job's completions)
//   GNU parallel  PARALLEL_SEQ - 1 (its job number counts from 1), of the count given
// A count given (count > 0) wins over Slurm's.
#include <functional>
#include <string>

namespace ba {

using EnvironmentFn = std::function<const char*(const char* name)>;

// Sets index and shards from --shard's text ("I/N" or "auto", read from the
// job runner's environment) and --shard-count (0: not given); false with the
// problem when they do not name a shard, index and shards unchanged.
bool ResolveShard(const std::string& text, int count, const EnvironmentFn& env, int& index, int& shards,
                  std::string& problem);

}  // namespace ba
