#include "data/download/redownload.h"

#include "data/db/databases.h"

namespace data {

const std::vector<RedownloadGroup>& redownload_groups() {
    static const std::vector<RedownloadGroup> groups = {
        {"分價分量資料", {1300}},
        {"分鐘線資料", {1000, 1200}},
        {"個股日資料", {400, 1100, 1150, 1170, 2980, 2990, 2995, 4150, 4170, 4250, 4270, 4700}},
        {"大盤/櫃檯日資料", {2150, 4300}},
        {"大盤/櫃檯成交明細", {600, 700, 800, 900}},
        {"期貨行情資料", {2200, 2900, 2950, 3800, 3900, 4000, 4100}},
        {"選擇權行情資料", {2850}},
        {"除權息資料", {3000}},
        {"申報轉讓資料", {3200}},
        {"股東會資料", {3300}},
        {"個股支撐壓力資料", {1170, 3700}},
        {"個股雷達資料", {4750}},
        {"重要資訊/報表資料", {4150, 4170, 4900}},
        {"外國股市資料", {2970}},
        {"當日全部下載資料", {}},
    };
    return groups;
}

int mark_for_redownload(const std::string& p_date, const std::string& group) {
    const std::vector<int>* seqs = nullptr;
    for (const auto& g : redownload_groups())
        if (g.name == group && !g.seqs.empty()) seqs = &g.seqs;
    auto c = db::open_db(db::Database::comb);
    if (!seqs) return c.exec("update dload set p_ok = 'N' where p_date = ?", {p_date});
    db::Transaction t(c);
    int n = 0;
    auto st = c.prepare("update dload set p_ok = 'N' where p_date = ? and p_seq = ?");
    for (int s : *seqs) n += st.run({p_date, s});
    t.commit();
    return n;
}

}  // namespace data
