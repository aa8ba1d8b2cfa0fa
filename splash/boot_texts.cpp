#include "splash/boot_texts.h"

#include <array>

namespace splash {
namespace {

using observability::BootFailureKind;
using observability::BootFailureTrigger;
using observability::BootStage;

// English, Malay, Russian, Thai.
using Texts = std::array<const char*, 4>;

int languageIndex(const QLocale& locale) {
  switch (locale.language()) {
    case QLocale::Malay:
      return 1;
    case QLocale::Russian:
      return 2;
    case QLocale::Thai:
      return 3;
    default:
      return 0;
  }
}

QString pick(const QLocale& locale, const Texts& texts) {
  return QString::fromUtf8(texts[static_cast<std::size_t>(languageIndex(locale))]);
}

}  // namespace

QString splashText(const QLocale& locale, SplashText text) {
  switch (text) {
    case SplashText::testConnection:
      return pick(locale, {"Connection: Test Server", "Sambungan: pelayan ujian",
                           "Подключение: Тестовый сервер", "การเชื่อมต่อ: เซิร์ฟเวอร์ทดสอบ"});
    case SplashText::newServer:
      return pick(locale, {"NEW Server", "Pelayan BARU", "НОВЫЙ сервер", "เซิร์ฟเวอร์ใหม่"});
    case SplashText::retrying:
      return pick(
          locale,
          {"The server is not responding yet, retrying…", "Pelayan belum menjawab, mencuba semula…",
           "Сервер пока не отвечает, повторяем попытку…", "เซิร์ฟเวอร์ยังไม่ตอบสนอง กำลังลองใหม่…"});
    case SplashText::startNotFinished:
      return pick(locale, {"Could not finish starting the app",
                           "Tidak dapat menyelesaikan permulaan aplikasi",
                           "Не удалось завершить запуск", "ไม่สามารถเริ่มแอปให้เสร็จสมบูรณ์ได้"});
    case SplashText::cannotReachServer:
      return pick(locale, {"Cannot reach the server. We are still trying",
                           "Tidak dapat menghubungi pelayan. Kami masih mencuba",
                           "Нет связи с сервером, продолжаем пробовать",
                           "ติดต่อเซิร์ฟเวอร์ไม่ได้ กำลังลองเชื่อมต่ออีกครั้ง"});
    case SplashText::stagePrefix:
      return pick(locale, {"Stage: ", "Peringkat: ", "Этап: ", "ขั้นตอน: "});
    case SplashText::restartRequired:
      return pick(
          locale,
          {"The same device error happened again before connecting to the server — retrying "
           "won't help. Close the app and open it again.",
           "Ralat peranti yang sama berlaku lagi sebelum menyambung ke pelayan — mencuba semula "
           "tidak akan membantu. Tutup aplikasi dan buka semula.",
           "Сбой на устройстве повторился ещё до подключения к серверу — повтор не поможет. "
           "Закройте приложение и откройте его снова.",
           "เกิดข้อผิดพลาดบนอุปกรณ์ซ้ำก่อนเชื่อมต่อเซิร์ฟเวอร์ การลองใหม่จะไม่ช่วย "
           "กรุณาปิดแอปแล้วเปิดใหม่"});
    case SplashText::restartHint:
      return pick(
          locale,
          {"Startup stopped on the device, before connecting to the server. If this screen "
           "doesn't change, close the app and open it again.",
           "Permulaan terhenti pada peranti, sebelum menyambung ke pelayan. Jika skrin ini tidak "
           "berubah, tutup aplikasi dan buka semula.",
           "Запуск остановился на устройстве, до подключения к серверу. Если экран не сменится, "
           "закройте приложение и откройте его снова.",
           "การเริ่มต้นหยุดอยู่บนอุปกรณ์ ก่อนเชื่อมต่อเซิร์ฟเวอร์ หากหน้าจอไม่เปลี่ยน "
           "กรุณาปิดแอปแล้วเปิดใหม่"});
    case SplashText::countdownBefore:
      return pick(locale, {"Retrying automatically in ", "Mencuba semula secara automatik dalam ",
                           "Повторим автоматически через ", "จะลองใหม่อัตโนมัติใน "});
    case SplashText::countdownAfter:
      return pick(locale, {" s", " s", " с", " วินาที"});
    case SplashText::openSavedData:
      return pick(locale, {"Open saved data", "Buka data tersimpan", "Открыть сохранённые данные",
                           "เปิดข้อมูลที่บันทึกไว้"});
    case SplashText::diagnostics:
      return pick(locale, {"Diagnostics", "Diagnostik", "Диагностика", "การวินิจฉัย"});
    case SplashText::reportNote:
      return pick(
          locale,
          {"The report contains no passwords, tokens or personal data — you can send it to "
           "support.",
           "Laporan tidak mengandungi kata laluan, token atau data peribadi — anda boleh "
           "menghantarnya kepada sokongan.",
           "В отчёте нет паролей, токенов и личных данных — его можно переслать в поддержку.",
           "รายงานนี้ไม่มีรหัสผ่าน โทเคน หรือข้อมูลส่วนบุคคล สามารถส่งให้ฝ่ายสนับสนุนได้"});
    case SplashText::copy:
      return pick(locale, {"Copy", "Salin", "Копировать", "สำเนา"});
    case SplashText::share:
      return pick(locale, {"Share", "Kongsi", "Поделиться", "แบ่งปัน"});
    case SplashText::close:
      return pick(locale, {"Close", "Tutup", "Закрыть", "ปิด"});
    case SplashText::copied:
      return pick(locale,
                  {"Report copied", "Laporan disalin", "Отчёт скопирован", "คัดลอกรายงานแล้ว"});
    case SplashText::retry:
      // The text catalogue gives this entry in English only so far.
      return QStringLiteral("Retry");
  }
  return {};
}

QString bootStageLabel(const QLocale& locale, BootStage stage) {
  switch (stage) {
    case BootStage::preparing:
      return pick(locale, {"Preparing the app…", "Menyediakan aplikasi…", "Подготовка приложения…",
                           "กำลังเตรียมแอป…"});
    case BootStage::permissions:
      return pick(locale, {"Waiting for your answer to the permission request…",
                           "Menunggu jawapan anda kepada permintaan kebenaran…",
                           "Ожидаем ответ на запрос разрешения…", "กำลังรอคำตอบสำหรับคำขออนุญาต…"});
    case BootStage::connecting:
      return pick(locale, {"Connecting to the server…", "Menyambung ke pelayan…",
                           "Подключение к серверу…", "กำลังเชื่อมต่อกับเซิร์ฟเวอร์…"});
    case BootStage::authorizing:
      return pick(locale, {"Checking sign-in…", "Menyemak log masuk…", "Проверка входа…",
                           "กำลังตรวจสอบการเข้าสู่ระบบ…"});
    case BootStage::loadingData:
      return pick(locale,
                  {"Loading data…", "Memuatkan data…", "Загрузка данных…", "กำลังโหลดข้อมูล…"});
  }
  return {};
}

QString bootFailureReason(const QLocale& locale, const observability::BootFailure& failure) {
  switch (failure.kind) {
    case BootFailureKind::dns:
      return pick(locale, {"Cannot find the server: no network or DNS is not working.",
                           "Tidak dapat mencari pelayan: tiada rangkaian atau DNS tidak berfungsi.",
                           "Не удаётся найти сервер: нет сети или не работает DNS.",
                           "ไม่พบเซิร์ฟเวอร์: ไม่มีเครือข่ายหรือ DNS ไม่ทำงาน"});
    case BootFailureKind::tls:
      return pick(locale, {"Could not establish a secure connection to the server.",
                           "Tidak dapat mewujudkan sambungan selamat ke pelayan.",
                           "Не удалось установить защищённое соединение с сервером.",
                           "ไม่สามารถสร้างการเชื่อมต่อที่ปลอดภัยกับเซิร์ฟเวอร์ได้"});
    case BootFailureKind::networkTimeout:
      return pick(locale, {"The server did not respond in time.",
                           "Pelayan tidak menjawab dalam masa yang ditetapkan.",
                           "Сервер не ответил вовремя.", "เซิร์ฟเวอร์ไม่ตอบสนองทันเวลา"});
    case BootFailureKind::connection:
      return pick(locale, {"Could not connect to the server.", "Tidak dapat menyambung ke pelayan.",
                           "Не удалось соединиться с сервером.", "ไม่สามารถเชื่อมต่อกับเซิร์ฟเวอร์ได้"});
    case BootFailureKind::http:
      return pick(locale, {"The server returned an error.", "Pelayan mengembalikan ralat.",
                           "Сервер ответил ошибкой.", "เซิร์ฟเวอร์ตอบกลับด้วยข้อผิดพลาด"});
    case BootFailureKind::auth:
      return pick(locale,
                  {"The server did not confirm sign-in.", "Pelayan tidak mengesahkan log masuk.",
                   "Сервер не подтвердил вход.", "เซิร์ฟเวอร์ไม่ยืนยันการเข้าสู่ระบบ"});
    case BootFailureKind::local:
      return pick(locale, {"Initialization error on the device.", "Ralat pemulaan pada peranti.",
                           "Ошибка инициализации на устройстве.", "เกิดข้อผิดพลาดในการเริ่มต้นบนอุปกรณ์"});
    case BootFailureKind::unknown:
      break;
  }
  if (failure.trigger == BootFailureTrigger::timeout) {
    return pick(locale, {"This stage did not finish in time.",
                         "Peringkat ini tidak selesai dalam masa yang ditetapkan.",
                         "Этап не завершился за отведённое время.", "ขั้นตอนนี้ไม่เสร็จภายในเวลาที่กำหนด"});
  }
  return pick(locale, {"The cause is unknown.", "Puncanya tidak diketahui.",
                       "Причина не установлена.", "ไม่ทราบสาเหตุ"});
}

QString autoRetryCountdown(const QLocale& locale, qint64 seconds) {
  return splashText(locale, SplashText::countdownBefore) + QString::number(seconds) +
         splashText(locale, SplashText::countdownAfter);
}

}  // namespace splash
