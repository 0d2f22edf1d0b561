// A writer killed at random moments never loses a value it had acknowledged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/storage/SaveStore.h"
#include "support/TempDataDir.h"

namespace {

using platform::SaveStore;

// Child side: saves increasing cash values and acknowledges each once Save has returned.
[[noreturn]] void Writer(const std::string& path, int ackFd) {
    SaveStore store(path);
    std::int32_t cash = store.Load("Cash", 0);
    for (int i = 0; i < 1000; ++i) {
        ++cash;
        if (!store.Save("Cash", cash)) _exit(3);
        if (write(ackFd, &cash, sizeof cash) != sizeof cash) _exit(4);
    }
    _exit(0);
}

TEST(SaveStoreCrash, KilledWriterKeepsEveryAcknowledgedSave) {
    testing_support::TempDataDir dir;
    const std::string path = dir.File("save.db");
    std::mt19937 rng(20240611);
    std::int32_t lastAck = 0;
    int killedMidRun = 0;
    for (int round = 0; round < 50; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Writer(path, fds[1]);
        }
        close(fds[1]);
        // Let it get a random way through, then kill it wherever it happens to be.
        const int wait = static_cast<int>(rng() % 1000);
        std::int32_t v = 0;
        for (int i = 0; i < wait && read(fds[0], &v, sizeof v) == sizeof v; ++i) lastAck = v;
        usleep(rng() % 300);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++killedMidRun;
        ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0) << "writer failed, round " << round;
        // Acknowledgements still in the pipe were made before the kill.
        while (read(fds[0], &v, sizeof v) == sizeof v) lastAck = v;
        close(fds[0]);

        SaveStore store(path);
        ASSERT_TRUE(store.file().movedAsidePath().empty()) << "store damaged after kill " << round;
        const std::int32_t stored = store.Load("Cash", -1);
        // At most the one save in flight when the kill came may have committed unacknowledged.
        EXPECT_GE(stored, lastAck) << "round " << round;
        EXPECT_LE(stored, lastAck + 1) << "round " << round;
        lastAck = stored;
    }
    EXPECT_GT(killedMidRun, 40);
    EXPECT_GT(lastAck, 1000);
}

}  // namespace
