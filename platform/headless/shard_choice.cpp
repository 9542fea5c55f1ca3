/*
 * Turns the text of --shard and an optional count into a checked shard index and number of shards.
 * ResolveShard takes the numbers from the job runner's variables for "auto", or from the two sides
 * of the slash, parsing each with Whole. Both ways end in the same range checks on locals, so the
 * caller's index and shards are written only once nothing can fail.
 */
#include "platform/headless/shard_choice.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace ba {

namespace {

// Trailing text fails the end check and overflow shows in ec. For "4x" value already holds 4 when
// this returns false, so the result must be looked at first.
bool Whole(std::string_view text, long& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ResolveShard(const std::string& text, int count, const EnvironmentFn& env, int& index, int& shards,
                  std::string& problem) {
    auto fail = [&problem](std::string why) {
        problem = std::move(why);
        return false;
    };
    long i = 0, n = 0;
    if (text == "auto") {
        auto read = [&env](const char* name, long& v) {
            const char* value = env(name);
            return value && Whole(value, v);
        };
        long id = 0, min = 0, step = 1, total = 0;
        if (read("SLURM_ARRAY_TASK_ID", id)) {
            // An unset MIN or STEP keeps its default, 0 or 1; one that is set must parse.
            if (env("SLURM_ARRAY_TASK_MIN") && !read("SLURM_ARRAY_TASK_MIN", min))
                return fail("--shard auto: SLURM_ARRAY_TASK_MIN is not a whole number");
            if (env("SLURM_ARRAY_TASK_STEP") && (!read("SLURM_ARRAY_TASK_STEP", step) || step < 1))
                return fail("--shard auto: SLURM_ARRAY_TASK_STEP is not a whole number from 1");
            if (count <= 0 && !read("SLURM_ARRAY_TASK_COUNT", total))
                return fail("--shard auto: SLURM_ARRAY_TASK_COUNT is not set (a Slurm array job sets it)");
            // With min 10 and step 2, task 14 is shard (14 - 10) / 2 = 2, while 13 leaves a
            // remainder and is refused. An id below min can give a negative index, which the range
            // check at the end refuses.
            if ((id - min) % step != 0) return fail("--shard auto: SLURM_ARRAY_TASK_ID is not on the array's step");
            i = (id - min) / step;
            n = count > 0 ? count : total;
        } else if (read("JOB_COMPLETION_INDEX", id) || (read("PARALLEL_SEQ", id) && (--id, true))) {
            if (count <= 0)
                return fail(
                    "--shard auto: give the number of shards with --shard-count (the Job's completions, or "
                    "parallel's job count)");
            // The condition has already lowered PARALLEL_SEQ by one, so job 1 is shard 0 here.
            i = id;
            n = count;
        } else {
            return fail("--shard auto: none of SLURM_ARRAY_TASK_ID, JOB_COMPLETION_INDEX or PARALLEL_SEQ is set");
        }
    } else {
        const std::size_t slash = text.find('/');
        if (slash == std::string::npos || !Whole(std::string_view(text).substr(0, slash), i) ||
            !Whole(std::string_view(text).substr(slash + 1), n))
            return fail("--shard: wants I/N (shard I of N, I from 0) or auto, not \"" + text + "\"");
        if (count > 0 && count != n)
            return fail("--shard " + text + " and --shard-count " + std::to_string(count) + " disagree");
    }
    // Checked while still long, so the casts to int below cannot cut a number short.
    if (n < 1 || n > 100000) return fail("--shard: the number of shards must be 1 to 100000, not " + std::to_string(n));
    if (i < 0 || i >= n)
        return fail("--shard: shard " + std::to_string(i) + " is not one of 0 to " + std::to_string(n - 1));
    index = static_cast<int>(i);
    shards = static_cast<int>(n);
    return true;
}

}  // namespace ba
