// Real peers for the FTP tests on 127.0.0.1: a pyftpdlib server run by Debian's own python3
// and the microsocks SOCKS5 proxy, each on a free port, stopped when the object goes.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ftp/uFTPSite.h"

namespace ftptest {

// A site on the loopback server for the account "work"; an empty password is asked for.
inline TFTPSite& AddTestSite(TFTPSites& sites, const std::string& name, int port, const std::string& password) {
  TFTPSite& site = sites.Add();
  site.Name = name;
  site.Host = "127.0.0.1";
  site.Port = port;
  site.UserName = "work";
  site.Passive = true;
  site.ReadTimeOut = 5;
  site.Password = password.empty() ? "" : Scramble(password);
  return site;
}

// A port nothing listens on right now.
inline int FreePort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

inline bool Listening(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { Stop(); }

  // Starts argv with stdin and stdout on pipes (stderr to errFile when given).
  bool Start(const std::vector<std::string>& argv, const std::string& errFile = {}) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return false;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      if (!errFile.empty()) {
        int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (e >= 0) ::dup2(e, 2);
      }
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
    return m_pid > 0;
  }
  void Write(const std::string& text) { (void)!::write(m_in, text.data(), text.size()); }
  std::string ReadLine() {
    std::string line;
    char c;
    while (::read(m_out, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  void Stop() {
    if (m_in >= 0) ::close(m_in);
    if (m_out >= 0) ::close(m_out);
    m_in = m_out = -1;
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
      m_pid = -1;
    }
  }

 private:
  pid_t m_pid = -1;
  int m_in = -1, m_out = -1;
};

struct ServerOptions {
  std::string User = "work";
  std::string Password;
  bool NoSize = false;
  bool NoMlsd = false;
  long long Quota = -1;
  long Rate = 0;
  bool Reply250 = false;
  std::string Log;  // server log file
};

class FtpServer {
 public:
  // root: the folder the account sees.
  FtpServer(const std::string& root, const ServerOptions& o) {
    std::vector<std::string> argv = {"/usr/bin/python3", QE_TEST_DIR "/fixtures/ftp_test_server.py", "--root", root,
                                     "--user", o.User};
    if (o.NoSize) argv.push_back("--no-size");
    if (o.NoMlsd) argv.push_back("--no-mlsd");
    if (o.Quota >= 0) argv.insert(argv.end(), {"--quota", std::to_string(o.Quota)});
    if (o.Rate > 0) argv.insert(argv.end(), {"--rate", std::to_string(o.Rate)});
    if (o.Reply250) argv.push_back("--reply-250");
    if (!o.Log.empty()) argv.insert(argv.end(), {"--log", o.Log});
    if (!m_process.Start(argv)) return;
    m_process.Write(o.Password + "\n");
    std::string line = m_process.ReadLine();
    if (line.rfind("PORT ", 0) == 0) m_port = std::stoi(line.substr(5));
  }
  int Port() const { return m_port; }

 private:
  Process m_process;
  int m_port = 0;
};

class SocksProxy {
 public:
  // With user and password the proxy asks for them (SOCKS5 user/password authentication).
  explicit SocksProxy(const std::string& user = {}, const std::string& password = {}) {
    m_port = FreePort();
    std::vector<std::string> argv = {"/usr/bin/microsocks", "-i", "127.0.0.1", "-p", std::to_string(m_port)};
    if (!user.empty()) argv.insert(argv.end(), {"-u", user, "-P", password});
    m_process.Start(argv);
    for (int i = 0; i < 100 && !Listening(m_port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  int Port() const { return m_port; }

 private:
  Process m_process;
  int m_port = 0;
};

}  // namespace ftptest
