#pragma once
// Answers of the exchange's real-time quote service in its exact public
// form, for the tests and the bench: one record per code and snapshot with
// every key the service writes (values as strings, "-" where a snapshot has
// no figure, the book sides joined by "_" with a trailing "_"), wrapped in
// the service's envelope.

#include <string>
#include <vector>

namespace exchange_test {

struct MisSnap {
    std::string code, ex = "tse", name = "台積電", date = "20240516", time;
    std::string z, tv, v, o, h, l, y, u, w;
    std::string a = "-", f = "-", b = "-", g = "-";
};

inline std::string mis_record(const MisSnap& s) {
    auto kv = [](const char* k, const std::string& v) { return std::string("\"") + k + "\":\"" + v + "\""; };
    std::string r = "{";
    r += kv("tv", s.tv) + "," + kv("ps", s.tv) + "," + kv("pz", s.z) + "," + kv("bp", "0") + "," + kv("fv", "14") + ",";
    r += kv("oa", "-") + "," + kv("ob", "-") + "," + kv("a", s.a) + "," + kv("b", s.b) + "," + kv("c", s.code) + ",";
    r += kv("d", s.date) + "," + kv("ch", s.code + ".tw") + "," + kv("ot", s.time) + "," +
         kv("tlong", "1715821200000") + ",";
    r += kv("f", s.f) + "," + kv("ip", "0") + "," + kv("g", s.g) + "," + kv("mt", "000000") + "," + kv("ov", "0") + ",";
    r += kv("h", s.h) + "," + kv("i", "24") + "," + kv("it", "12") + "," + kv("oz", s.z) + "," + kv("l", s.l) + ",";
    r += kv("n", s.name) + "," + kv("o", s.o) + "," + kv("p", "0") + "," + kv("ex", s.ex) + "," + kv("s", s.tv) + ",";
    r += kv("t", s.time) + "," + kv("u", s.u) + "," + kv("v", s.v) + "," + kv("w", s.w) + "," +
         kv("nf", s.name + "股份有限公司") + ",";
    r += kv("y", s.y) + "," + kv("z", s.z) + "," + kv("ts", "0") + "}";
    return r;
}

inline std::string mis_answer(const std::vector<MisSnap>& snaps, int user_delay = 5000) {
    std::string a = "{\"msgArray\":[";
    for (std::size_t i = 0; i < snaps.size(); ++i) a += (i ? "," : "") + mis_record(snaps[i]);
    a += "],\"referer\":\"\",\"userDelay\":" + std::to_string(user_delay) +
         ",\"rtcode\":\"0000\",\"queryTime\":{\"sysDate\":\"20240516\",\"stockInfoItem\":1813,\"stockInfo\":214637,"
         "\"sessionStr\":\"UserSession\",\"sysTime\":\"10:44:47\",\"showChart\":false,\"sessionFromTime\":-1,"
         "\"sessionLatestTime\":-1},\"rtmessage\":\"OK\",\"exKey\":\"if_tse_2330.tw_zh-tw.tw|\",\"cachedAlive\":52093}";
    return a;
}

// The recorded morning of one share (2330 on 2024-05-16 as the service
// showed it every five seconds or so): a first match, "-" between
// snapshots, a slot passed without a trade, and a price that goes up to the
// limit and stays there (no asks).
inline std::vector<MisSnap> recorded_morning() {
    const std::string u = "844.0000", w = "691.0000", y = "767.0000";
    auto s = [&](const char* t, const char* z, const char* tv, const char* v, const char* o, const char* h,
                 const char* l) {
        MisSnap m;
        m.code = "2330";
        m.time = t;
        m.z = z;
        m.tv = tv;
        m.v = v;
        m.o = o;
        m.h = h;
        m.l = l;
        m.y = y;
        m.u = u;
        m.w = w;
        m.a = "771.0000_772.0000_773.0000_774.0000_775.0000_";
        m.f = "120_85_300_44_61_";
        m.b = "770.0000_769.0000_768.0000_767.0000_766.0000_";
        m.g = "210_96_180_75_33_";
        return m;
    };
    std::vector<MisSnap> m = {
        s("09:00:04", "770.0000", "3013", "3013", "770.0000", "770.0000", "770.0000"),
        s("09:00:09", "-", "-", "3500", "770.0000", "771.0000", "769.0000"),
        s("09:00:14", "771.0000", "12", "3512", "770.0000", "771.0000", "769.0000"),
        s("09:05:01", "772.0000", "5", "3700", "770.0000", "772.0000", "769.0000"),
        s("09:05:06", "-", "-", "3700", "770.0000", "772.0000", "769.0000"),
        // Nothing traded from 09:05:06 to 09:15:02: slot "0910" is flat.
        s("09:15:02", "768.0000", "40", "3790", "770.0000", "772.0000", "768.0000"),
        s("09:15:07", "844.0000", "900", "4990", "770.0000", "844.0000", "768.0000"),
        s("09:15:12", "-", "-", "5100", "770.0000", "844.0000", "768.0000"),
    };
    // Locked at the limit: no asks.
    m[6].a = m[7].a = "-";
    m[6].f = m[7].f = "-";
    m[6].b = m[7].b = "844.0000_843.0000_842.0000_841.0000_840.0000_";
    return m;
}

}  // namespace exchange_test
