// Subtitle cues, chapter lists and the narration script beside a video, and
// the spoken form of narration texts.
#include <gtest/gtest.h>

#include "desktop/src/record/recorder.hpp"
#include "desktop/src/record/spoken_form.hpp"
#include "desktop/src/record/subtitles.hpp"
#include "desktop/tests/child_process.hpp"

namespace desk {
namespace {

namespace fs = std::filesystem;

// Checks the text files that go with a recording, and the spoken form of narration, against
// results worked out by hand. Long narration is first cut into timed cues, which are then written
// as SRT or WebVTT text, while chapters are given in frames and turned into times with the frame
// rate. One test runs the whole path through write_subtitles_and_chapters in a temporary folder
// and reads back both the files and the report. The pure text functions are called directly.
std::vector<std::string> texts(const std::vector<SubtitleCue>& cues) {
    std::vector<std::string> out;
    for (const SubtitleCue& c : cues) out.push_back(c.text);
    return out;
}

// Makes a text of exactly chars characters, full stop included, for lengths of 1 or more. Every
// sixth character is a space, so the text has word boundaries but only one mark, at its end.
std::string sentence(std::size_t chars, char fill) {
    std::string s;
    while (s.size() + 1 < chars) s += (s.size() % 6 == 5) ? ' ' : fill;
    return s + ".";
}

TEST(Subtitles, LongCuesAreCutAtMarksAndTheirTimeSharedByCharacters) {
    // The limit is 84 characters: a cue of exactly 84 stays whole, while 42 + 1 + 42 = 85 is cut
    // at its space.
    const std::string s84(84, 'a'), s85 = std::string(42, 'a') + " " + std::string(42, 'b');
    EXPECT_EQ(split_cues({{s84, 0, 1}}).size(), 1u);
    EXPECT_EQ(split_cues({{s85, 0, 1}}).size(), 2u);
    // Three sentences of 30, 30 and 38 characters: the first two merge.
    std::string a = sentence(30, 'a'), b = sentence(30, 'b'), c = sentence(38, 'c');
    // The first two join to 30 + 1 + 30 = 61 characters; adding the third would give 100, over the
    // limit.
    EXPECT_EQ(texts(split_cues({{a + " " + b + " " + c, 0, 1}})), (std::vector<std::string>{a + " " + b, c}));
    // 40 and 80 characters over 6 s: 2 s and 4 s.
    auto timed = split_cues({{sentence(40, 'x') + " " + sentence(80, 'y'), 0, 6}});
    // The space between the sentences takes no share of the time: 6 s * 40 / 120 = 2 s for the
    // first cue. The second starts where it ends, so no gap opens between them.
    ASSERT_EQ(timed.size(), 2u);
    EXPECT_DOUBLE_EQ(timed[0].end, 2.0);
    EXPECT_DOUBLE_EQ(timed[1].start, 2.0);
    EXPECT_DOUBLE_EQ(timed[1].end, 6.0);
    // No marks at all: packed at word boundaries.
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    for (const SubtitleCue& cue : split_cues({{words, 0, 10}})) EXPECT_LE(cue.text.size(), 84u);
    // Line breaks and runs of blanks read as single spaces; '3.5' is no mark.
    EXPECT_EQ(split_cues({{"  3.5\n km \t north ", 0, 1}})[0].text, "3.5 km north");
}

TEST(Subtitles, CueLinesTimeStampsAndFiles) {
    EXPECT_EQ(wrap_cue_text(std::string(42, 'a')), std::string(42, 'a'));
    // A line over 42 characters breaks at a space, and the newline replaces that space.
    EXPECT_EQ(wrap_cue_text("aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbb"), "aaaaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbbbbb");
    // 65.25 s is one minute, 5 seconds and 250 ms. SRT puts a comma before the milliseconds and
    // WebVTT a point; times below zero are held at zero.
    EXPECT_EQ(subtitle_stamp(65.25, ','), "00:01:05,250");
    EXPECT_EQ(subtitle_stamp(65.25, '.'), "00:01:05.250");
    EXPECT_EQ(subtitle_stamp(-3, ','), "00:00:00,000");
    EXPECT_EQ(srt_text({{"The shortest path follows the ring road.", 61.5, 64.25}}),
              "1\n00:01:01,500 --> 00:01:04,250\nThe shortest path follows the ring road.\n\n");
    // Text that reads as markup or as a time line is made safe.
    const std::vector<SubtitleCue> risky = {{"p < 0.05 --> Moran's I & Geary's C", 0, 2}};
    EXPECT_EQ(vtt_text(risky), "WEBVTT\n\n00:00:00.000 --> 00:00:02.000\np &lt; 0.05 \u2192 Moran's I &amp; Geary's C\n\n");
    // SRT has no escapes for these characters, so < and & stay as they are and only the arrow,
    // which would look like a time line, is replaced.
    EXPECT_EQ(srt_text(risky), "1\n00:00:00,000 --> 00:00:02,000\np < 0.05 \u2192 Moran's I & Geary's C\n\n");
}

TEST(Chapters, TimesAndYouTubeRules) {
    EXPECT_EQ(chapter_time_text(3599), "59:59");
    EXPECT_EQ(chapter_time_text(3600), "1:00:00");
    // Parts of a second are cut off, not rounded.
    EXPECT_EQ(chapter_time_text(5.9), "0:05");
    // Chapters hold start frames, followed by the frame rate and the total: 150 frames at 30 per
    // second are 5 s, too short, and a single chapter is too few. Both problems are reported.
    EXPECT_EQ(chapter_problems({{0, "Start"}}, 30, 150),
              (std::vector<std::string>{"1 chapters; YouTube shows chapters from three", "\"Start\" is shorter than 10 s"}));
    // The starts are 0.9, 20 and 30 s and the end is 50 s, so the middle chapter lasts exactly 10
    // s, which is enough.
    EXPECT_EQ(chapter_problems({{27, "a"}, {600, "b"}, {900, "c"}}, 30, 1500).size(), 0u);  // 0.9 s reads 0:00
    EXPECT_EQ(chapter_problems({{30, "a"}, {600, "b"}, {900, "c"}}, 30, 1500),
              (std::vector<std::string>{"the first chapter starts at 0:01, not 0:00"}));
}

TEST(Chapters, SideFilesAndTheirReportKeys) {
    test::TempDir dir;
    Recorder r;
    // At one frame per second the frame numbers below are also seconds.
    r.fps = 0;  // read as 1
    r.frame_count = 5;
    r.narration.pronunciations = {{"km", "kilometres"}};
    // The empty text makes no cue, so the report counts one cue but two texts.
    r.narration_texts = {{0, 2, "Drive 5km north"}, {2, 3, ""}};
    // Narration takes precedence over captions as the source of the cues.
    r.captions = {{0, 1, "a caption"}};
    const fs::path video = dir.path / "demo.mp4";
    qv::JsonValue report = qv::json_object();
    ASSERT_FALSE(write_subtitles_and_chapters(r, video, report));
    const qv::JsonValue* subtitles = qv::json_get(report, "subtitles");
    ASSERT_TRUE(subtitles);
    EXPECT_EQ(qv::json_write(*subtitles), "{\"srt\":\"" + (dir.path / "demo.srt").string() + "\",\"vtt\":\"" +
                                               (dir.path / "demo.vtt").string() + "\",\"cues\":1,\"from\":\"narration\"}");
    // The spoken line appears only where the pronunciations change the text. The empty entry keeps
    // its time line.
    EXPECT_EQ(test::slurp(dir.path / "demo.narration.txt"),
              "[0:00 - 0:02] Drive 5km north\n    spoken: Drive 5 kilometres north\n[0:02 - 0:03] \n");
    EXPECT_EQ(qv::json_write(*qv::json_get(report, "narration")),
              "{\"texts\":2,\"script\":\"" + (dir.path / "demo.narration.txt").string() +
                  "\",\"spoken\":0,\"voice\":null}");
    EXPECT_FALSE(fs::exists(dir.path / "demo.chapters.txt"));

    // An unwritable folder: the .srt is named and nothing after it written.
    fs::create_directories(dir.path / "ro");
    fs::permissions(dir.path / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    qv::JsonValue second = qv::json_object();
    std::optional<std::string> error = write_subtitles_and_chapters(r, dir.path / "ro" / "x.mp4", second);
    // Write access is restored before the checks, because a failed ASSERT leaves the test at once
    // and the folder still has to be removed.
    fs::permissions(dir.path / "ro", fs::perms::owner_all);
    // Root may write regardless of the permission bits, so the error is expected only for other
    // users.
    if (::geteuid() != 0) {
        ASSERT_TRUE(error);
        // Only the start of the message is compared, as the reason after the colon comes from the
        // system.
        EXPECT_EQ(error->rfind("could not write " + (dir.path / "ro" / "x.srt").string() + ": ", 0), 0u) << *error;
        EXPECT_EQ(qv::json_get(second, "narration"), nullptr);
    }
}

TEST(SpokenForm, PronunciationsReplaceWholeWordsAndFollowNumbers) {
    const std::vector<std::pair<std::string, std::string>> km = {{"km", "kilometres"}};
    // A letter on either side blocks the match, a digit before it does not, and then a space is
    // put in: "5km" gives "5 kilometres".
    const std::pair<std::string, std::string> cases[] = {
        {"10 km", "10 kilometres"}, {"5km", "5 kilometres"}, {"kmh", "kmh"},
        {"bkm", "bkm"},             {"km.", "kilometres."}, {"in km", "in kilometres"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(apply_pronunciations(km, in), out) << in;
    EXPECT_EQ(apply_pronunciations({{"%", "percent"}}, "50%"), "50 percent");
    // A key that is itself a digit must not match inside a longer number, so 12 and 2x stay and
    // only the lone 2 changes.
    EXPECT_EQ(apply_pronunciations({{"2", "two"}}, "12 2x 2 km"), "12 2x two km");
    // Both keys fit at "St."; the longer one is used there and takes the full stop with it.
    EXPECT_EQ(apply_pronunciations({{"St.", "Saint"}, {"St", "Street"}}, "St. Mary, St Mary"), "Saint Mary, Street Mary");
    EXPECT_EQ(apply_pronunciations({{"GIS", "G I S"}}, "gis GIS"), "gis G I S");
    // Without pronunciations the text is unchanged, and no space is put between number and unit.
    EXPECT_EQ(apply_pronunciations({}, "5km"), "5km");
}

}  // namespace
}  // namespace desk
