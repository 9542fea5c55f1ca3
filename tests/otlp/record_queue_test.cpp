/*
 * Exercises the bounded queue of log records: which ones it drops when full, how a sent batch is
 * removed, and how the queue survives a trip through a file. Records carry numbered names, so a
 * test can tell which ones are left.
 */
#include "platform/otlp/record_queue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/file_write.h"
#include "tests/common/scratch_folders.h"

namespace ba::collector {
namespace {

using Json = nlohmann::ordered_json;

Json Record(int n) { return Json{{"body", Json{{"stringValue", "e" + std::to_string(n)}}}}; }
std::string Name(const Json& record) { return record["body"]["stringValue"]; }

TEST(RecordQueueTest, AFullQueueDropsTheOldestAndCountsThem) {
    RecordQueue q(3);
    // With room for 3, records 1 and 2 give way and e3, e4 and e5 stay.
    for (int i = 1; i <= 5; ++i) q.Push(Record(i));
    EXPECT_EQ(q.Size(), 3u);
    EXPECT_EQ(q.Dropped(), 2u);
    std::uint64_t last = 0;
    // Front leaves the records in the queue and sets last to mark the final one it returned.
    // RemoveThrough later takes that mark.
    const auto front = q.Front(2, last);
    ASSERT_EQ(front.size(), 2u);
    EXPECT_EQ(Name(front[0]), "e3");
    EXPECT_EQ(Name(front[1]), "e4");
    // Two more arrive while the batch is out and push the batch's records
    // out for room: removing the batch then takes nothing that was not sent.
    q.Push(Record(6));
    q.Push(Record(7));
    // By now e3 and e4 have been pushed out and e5, e6 and e7 remain. Removing two records by
    // count would lose e5 and e6 unsent; removing up to the mark takes nothing.
    q.RemoveThrough(last);
    ASSERT_EQ(q.Size(), 3u);
    EXPECT_EQ(Name(q.Front(5, last)[0]), "e5");
    EXPECT_EQ(q.Dropped(), 4u);
}

TEST(RecordQueueTest, AQueueFileBringsBackItsRecordsAndDropCount) {
    ba_test::ScratchFolder folder{"ba-queue"};
    RecordQueue q(2);
    for (int i = 1; i <= 3; ++i) q.Push(Record(i));
    std::string error;
    ASSERT_TRUE(eng::WriteFileAtomically(folder.path / "q.json", q.Serialize(), error)) << error;

    // This queue has room to spare, so the drop count of 1 can only come from the file.
    RecordQueue back(10);
    back.Load(folder.path / "q.json", error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(back.Size(), 2u);
    EXPECT_EQ(back.Dropped(), 1u);
    std::uint64_t last = 0;
    EXPECT_EQ(Name(back.Front(1, last)[0]), "e2");
}

TEST(RecordQueueTest, ADamagedQueueFileIsDroppedWithAReason) {
    ba_test::ScratchFolder folder{"ba-queue"};
    // The nested brackets are balanced and thus valid JSON, so that text has to be refused for its
    // depth or shape, not its syntax.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"records\": [ {\"body\""},
        {"not a queue", "[1, 2, 3]"},
        {"nested beyond any record", std::string(100000, '[') + std::string(100000, ']')},
        {"records of the wrong shape", "{\"records\": [1, {\"body\": {}}, \"x\"]}"},
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(eng::WriteFileAtomically(folder.path / "q.json", c.text, error));
        RecordQueue q;
        q.Load(folder.path / "q.json", error);
        EXPECT_NE(error, "") << c.what;
        // In the last case one entry is at least an object with a body, so one record may be kept;
        // the number and the string may not.
        EXPECT_LE(q.Size(), 1u) << c.what;
    }
    std::string error;
    RecordQueue q;
    q.Load(folder.path / "absent.json", error);
    EXPECT_EQ(error, "") << "no queue file is no problem";
}

}  // namespace
}  // namespace ba::collector
