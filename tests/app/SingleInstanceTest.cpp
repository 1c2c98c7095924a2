/*
 * Tests the single-instance handshake. The first start claims a private runtime folder and listens
 * on a Unix socket in it; a later start connects, sends a wake-up record and one record per
 * argument, and expects a one-byte acknowledgement for each. ServingThread plays the running
 * instance: it polls the listening socket and every accepted connection and stores each record as
 * its kind character followed by its payload. Second starts run in forked children, so locking and
 * socket handling are checked across real processes, including racing starts, a crashed instance,
 * a silent one, a stopped one, malformed records and another user's peer. The last test covers how
 * arguments are made absolute before they are forwarded.
 */
#include "app/SingleInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TempFolder.h"

namespace {

// Serves the instance socket on a thread, recording every record it handled.
class ServingThread {
 public:
  // m_thread is declared last, and members are built in declaration order, so the thread starts
  // only after m_server, m_stop, m_mutex and m_records exist.
  explicit ServingThread(TInstanceServer& server) : m_server(server), m_thread([this] { Run(); }) {}
  // Run checks m_stop once per poll pass, and each poll waits at most 20 ms, which bounds how long
  // the join waits.
  ~ServingThread() {
    m_stop = true;
    m_thread.join();
  }
  // Returns a copy taken under the lock, because the serving thread may be appending at the same
  // time.
  std::vector<std::string> Records() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
  }

 private:
  void Run() {
    // Connections live only on the serving thread and are destroyed when Run returns.
    std::vector<std::unique_ptr<TInstanceConnection>> conns;
    while (!m_stop) {
      // The listening socket is always entry 0, so its readiness is checked apart from the
      // connections.
      std::vector<pollfd> fds{{m_server.ListenFd(), POLLIN, 0}};
      for (auto& c : conns) fds.push_back({c->Fd(), POLLIN, 0});
      // The short timeout keeps the loop returning to m_stop; the result is not checked because
      // the steps below also run when nothing is ready.
      poll(fds.data(), fds.size(), 20);
      if (fds[0].revents & POLLIN)
        if (auto c = m_server.Accept()) conns.push_back(std::move(c));
      // OnReadable is offered to every connection on each pass, whether or not poll flagged it.
      for (auto& c : conns)
        c->OnReadable([this](TInstanceRecordKind kind, const std::string& payload) {
          std::lock_guard<std::mutex> lock(m_mutex);
          // For example, a wake-up with an empty payload is stored as "W" and the argument "/x" as
          // "A/x".
          m_records.push_back(std::string(1, static_cast<char>(kind)) + payload);
        });
      // Closed connections are dropped so their descriptors are not polled again.
      std::erase_if(conns, [](const auto& c) { return c->Closed(); });
    }
  }
  TInstanceServer& m_server;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<std::string> m_records;
  std::thread m_thread;
};

// Runs fn in a child process and returns its exit code.
template <typename Fn>
int InChild(Fn fn) {
  pid_t pid = fork();
  // _exit turns fn's result into the exit status without running the static destructors and exit
  // handlers copied from the parent.
  if (pid == 0) _exit(fn());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // InstanceFolder is derived from XDG_RUNTIME_DIR, so each test gets its own folder inside the
    // temporary one. The trailing slash lets socket names be appended directly.
    setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
    m_folder = InstanceFolder();
    ASSERT_EQ(m_folder, m_runtime.Path() + "/quoredit/");
  }
  TempFolder m_runtime;
  std::string m_folder;
};

TEST_F(SingleInstanceTest, SecondStartHandsArgumentsOverInOrderAndEnds) {
  auto server = TInstanceServer::Claim(m_folder);
  ASSERT_TRUE(server);
  struct stat st {};
  ASSERT_EQ(stat(m_folder.c_str(), &st), 0);
  // Claim leaves the folder accessible to its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ServingThread serving(*server);
  int code = InChild([&] {
    // Suffixes such as /L:5/C:3, spaces in names and a bare "/L:2" all travel unchanged. The false
    // argument keeps the single-instance check on, as the MultipleInstancesSkipTheCheck test
    // shows.
    auto start = StartSingleInstance({"/w/a.txt/L:5/C:3", "/w/b c.txt", "/L:2"}, false, m_folder);
    return start.forwarded && !start.server ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  // The wake-up comes first, then one argument record per argument, in the order given.
  EXPECT_EQ(serving.Records(), (std::vector<std::string>{"W", "A/w/a.txt/L:5/C:3", "A/w/b c.txt", "A/L:2"}));
}

TEST_F(SingleInstanceTest, OnlyOneOfManyConcurrentStartsBecomesTheInstance) {
  const int starts = 4;
  std::vector<pid_t> pids;
  int pipeFd[2];
  // Each child that becomes the instance writes one byte here, so the parent counts instances
  // independently of exit codes.
  ASSERT_EQ(pipe(pipeFd), 0);
  for (int i = 0; i < starts; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      auto start = StartSingleInstance({"/f" + std::to_string(i)}, false, m_folder);
      if (start.server) {
        char c = 'I';
        (void)!write(pipeFd[1], &c, 1);
        ServingThread serving(*start.server);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // The instance exits with the number of records it handled in 1.5 s; this is always below
        // 100, which tells it apart from forwarders (100) and starts that did neither (101).
        _exit(static_cast<int>(serving.Records().size()));
      }
      _exit(start.forwarded ? 100 : 101);
    }
    pids.push_back(pid);
  }
  // The parent closes its write end so that the read loop below ends once every child has exited
  // and closed its own copy.
  close(pipeFd[1]);
  int instances = 0, forwarded = 0, handled = 0;
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    int code = WEXITSTATUS(status);
    if (code == 100) ++forwarded;
    else if (code < 100) ++instances, handled = code;
  }
  // Counts the marks written by instances.
  char c;
  int marks = 0;
  while (read(pipeFd[0], &c, 1) == 1) ++marks;
  close(pipeFd[0]);
  EXPECT_EQ(instances, 1);
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(forwarded, starts - 1);
  // With four starts, three forwarders each send a wake-up and one argument, which gives 6
  // records.
  EXPECT_EQ(handled, 2 * (starts - 1));  // a wake-up and one argument from each forwarder
}

TEST_F(SingleInstanceTest, StaleSocketOfACrashedInstanceIsReplaced) {
  // A crashed instance leaves its socket file behind but no lock holder.
  int code = InChild([&] {
    auto server = TInstanceServer::Claim(m_folder);
    // Dying with _exit skips the server's destructor, so the socket file is left behind.
    _exit(server ? 0 : 1);  // no destructor runs: the socket file stays
    // Only gives the lambda the int return type that InChild expects.
    return 0;
  });
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(std::filesystem::exists(m_folder + InstanceSocketName));
  // Nobody listens on the leftover socket, so forwarding reports frNoInstance rather than a
  // failure.
  EXPECT_EQ(ForwardToInstance(m_folder, {"/x"}), frNoInstance);
  auto start = StartSingleInstance({"/x"}, false, m_folder, 200);
  EXPECT_FALSE(start.forwarded);
  ASSERT_TRUE(start.server);
  ServingThread serving(*start.server);
  // The forward runs in a child so that the serving thread in this process can answer it.
  EXPECT_EQ(InChild([&] { return ForwardToInstance(m_folder, {"/y"}) == frForwarded ? 0 : 1; }), 0);
  EXPECT_EQ(serving.Records(), (std::vector<std::string>{"W", "A/y"}));
}

// A second start must not wait for good on an instance that cannot answer: past the time limit
// it counts as absent, and the start opens what was not handed over itself.
TEST_F(SingleInstanceTest, AnInstanceThatDoesNotAnswerCountsAsAbsent) {
  const std::vector<std::string> args{"/w/a.txt", "/w/b.txt", "/w/c.txt"};
  // Times a whole start. The bounds checked below show that the start gives up after answerMs
  // rather than waiting anywhere near 5 s.
  auto timed = [&](int answerMs) {
    const auto started = std::chrono::steady_clock::now();
    TInstanceStart start = StartSingleInstance(args, false, m_folder, 5000, answerMs);
    return std::make_pair(std::move(start), std::chrono::steady_clock::now() - started);
  };
  {
    // Listening, never accepting: the kernel takes the connection, nobody reads it.
    auto server = TInstanceServer::Claim(m_folder);
    ASSERT_TRUE(server);
    // Nobody accepts the connection, so not even the wake-up is acknowledged: nothing is handed
    // over, every argument is opened here, and the error says why.
    auto [start, took] = timed(300);
    EXPECT_FALSE(start.forwarded);
    EXPECT_FALSE(start.server);
    EXPECT_EQ(start.openHere, args);
    EXPECT_NE(start.error.find("did not answer"), std::string::npos) << start.error;
    EXPECT_LT(took, std::chrono::seconds(3));
  }
  {
    // Accepting and acknowledging the wake-up and the first file, then silent.
    auto server = TInstanceServer::Claim(m_folder);
    ASSERT_TRUE(server);
    std::atomic<bool> stop{false};
    std::thread peer([&] {
      int fd = -1;
      while (!stop && fd < 0) {
        fd = accept(server->ListenFd(), nullptr, nullptr);
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      for (int acks = 0; !stop && fd >= 0;) {
        char header[5];
        // Each record is a kind byte, a 4-byte length and the payload. Only the first two records,
        // the wake-up and /w/a.txt, are read and acknowledged; after that the peer keeps the
        // connection open and stays silent.
        if (acks < 2 && recv(fd, header, 5, MSG_WAITALL) == 5) {
          uint32_t len = 0;
          // The length is little-endian; for example, the bytes 8, 0, 0, 0 after the kind give 8,
          // the length of "/w/a.txt".
          for (int i = 0; i < 4; ++i) len |= static_cast<uint32_t>(static_cast<unsigned char>(header[1 + i])) << (8 * i);
          std::string payload(len, '\0');
          if (len) recv(fd, payload.data(), len, MSG_WAITALL);
          send(fd, &InstanceAck, 1, MSG_NOSIGNAL);
          ++acks;
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      }
      if (fd >= 0) close(fd);
    });
    auto [start, took] = timed(300);
    // Set only after the start has returned, so the peer stays silent for the whole start and then
    // leaves its loops.
    stop = true;
    peer.join();
    EXPECT_FALSE(start.forwarded);
    // a.txt was acknowledged and so counts as handed over; only the unacknowledged files are
    // opened here.
    EXPECT_EQ(start.openHere, (std::vector<std::string>{"/w/b.txt", "/w/c.txt"}));
    EXPECT_LT(took, std::chrono::seconds(3));
  }
}

TEST_F(SingleInstanceTest, AStoppedInstanceDoesNotHoldTheSecondStart) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The instance is a child so that it can be stopped with SIGSTOP while this process goes on.
  const pid_t instance = fork();
  if (instance == 0) {
    auto server = TInstanceServer::Claim(m_folder);
    ServingThread serving(*server);
    (void)!write(ready[1], "R", 1);
    // Serves until the SIGKILL below ends it.
    for (;;) pause();
  }
  char c;
  // Waits until the instance is serving before any start tries it.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // While it runs it takes the files; stopped, it cannot, and the start goes on by itself.
  EXPECT_EQ(InChild([&] { return StartSingleInstance({"/w/x.txt"}, false, m_folder).forwarded ? 0 : 1; }), 0);
  kill(instance, SIGSTOP);
  // The stop is delivered asynchronously: wait until the kernel reports it, or a busy machine lets
  // the instance answer first.
  int status = 0;
  ASSERT_EQ(waitpid(instance, &status, WUNTRACED), instance);
  ASSERT_TRUE(WIFSTOPPED(status));
  // The stopped process still has its listening socket, but nothing reads from it, so after 300 ms
  // it counts as absent.
  TInstanceStart start = StartSingleInstance({"/w/y.txt"}, false, m_folder, 5000, 300);
  EXPECT_FALSE(start.forwarded);
  EXPECT_EQ(start.openHere, (std::vector<std::string>{"/w/y.txt"}));
  kill(instance, SIGKILL);
  // Reaps the killed child so that no zombie is left.
  waitpid(instance, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(SingleInstanceTest, MultipleInstancesSkipTheCheck) {
  auto server = TInstanceServer::Claim(m_folder);
  ASSERT_TRUE(server);
  // true skips the check: even with an instance listening, nothing is forwarded and no server is
  // claimed.
  auto start = StartSingleInstance({"/a"}, true, m_folder);
  EXPECT_FALSE(start.forwarded);
  EXPECT_FALSE(start.server);
}

TEST_F(SingleInstanceTest, PeersOfOtherUsersAndMalformedRecordsAreDropped) {
  auto server = TInstanceServer::Claim(m_folder);
  ASSERT_TRUE(server);
  ServingThread serving(*server);
  // A record of an unknown kind, then a record longer than allowed: both end the connection.
  auto sendRaw = [&](const std::string& bytes) {
    return InChild([&] {
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::string path = m_folder + InstanceSocketName;
      // The copy includes the terminating NUL.
      memcpy(addr.sun_path, path.c_str(), path.size() + 1);
      if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return 2;
      send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      char ack;
      return recv(fd, &ack, 1, 0) == 1 ? 1 : 0;  // 0: closed without an acknowledgement
    });
  };
  // A kind byte that is neither of the known kinds, with a zero length.
  EXPECT_EQ(sendRaw(std::string("X\0\0\0\0", 5)), 0);
  EXPECT_EQ(sendRaw(std::string("A\xff\xff\xff\x7f", 5)), 0);
  // Only root can switch to another uid, so the cross-user part runs only as root.
  if (geteuid() == 0) {
    chmod(m_runtime.Path().c_str(), 0755);
    chmod(m_folder.c_str(), 0755);  // let the other user reach the socket; the uid check must hold
    chmod((m_folder + InstanceSocketName).c_str(), 0777);
    int code = InChild([&] {
      // 3 marks a failed setuid, which is not the same as a wrong forward result.
      if (setuid(65534) != 0) return 3;
      // The connection is made, then dropped by the instance without an acknowledgement.
      return ForwardToInstance(m_folder, {"/etc/evil.qut"}) == frFailed ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
  }
  // None of the rejected connections produced a record.
  EXPECT_TRUE(serving.Records().empty());
}

TEST_F(SingleInstanceTest, InstanceFolderMustBePrivateAndOurs) {
  std::string folder = m_runtime.Path() + "/quoredit";
  // InstanceFolder tightens an existing folder back to 0700 and still returns it.
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(InstanceFolder(), folder + "/");
  struct stat st {};
  stat(folder.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::filesystem::remove(folder);
  // A symbolic link in place of the folder is refused with an empty result and an error, even
  // though its target is a real folder.
  std::filesystem::create_directory_symlink("/tmp", folder);
  std::string error;
  EXPECT_EQ(InstanceFolder(&error), "");
  EXPECT_FALSE(error.empty());
}

TEST(SingleInstance, ArgumentsAreMadeAbsoluteAgainstTheSendersFolder) {
  struct Case {
    const char* arg;
    const char* expected;
  };
  const Case cases[] = {{"a.txt", "/home/u/w/a.txt"},
                        {"../b.txt/L:3/C:2", "/home/u/b.txt/L:3/C:2"},
                        {"/abs/c.txt", "/abs/c.txt"},
                        {"/L:5", "/L:5"},
                        {"x:y.txt", "/home/u/w/x:y.txt"},
                        {"FTP:work:/www/a.txt/L:2", "FTP:work:/www/a.txt/L:2"},
                        // file URIs from file managers, escapes decoded; other schemes are names
                        {"file:///t/x%20y%22%27%0A%ED%95%9C.txt", "/t/x y\"'\n한.txt"},
                        {"file://localhost/t/a%2", "/t/a%2"},
                        {"file://host/t/a", "/home/u/w/file:/host/t/a"}};
  // The second argument is the sender's folder. Relative names are joined to it and ".." is
  // resolved, while /L: and /C: suffixes are kept. Names with a colon stay relative unless they
  // use the FTP: form. File URIs are decoded only with an empty host or localhost, and an
  // incomplete escape such as %2 is kept as written. Any other host makes the URI a plain relative
  // name, with the double slash collapsed.
  for (const auto& c : cases) EXPECT_EQ(AbsoluteArgument(c.arg, "/home/u/w"), c.expected) << c.arg;
}

}  // namespace
