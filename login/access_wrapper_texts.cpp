#include "login/access_wrapper_texts.h"

#include "model/enums/enum_localization.h"

namespace login {

QString accessWrapperText(AccessWrapperText text) {
  switch (text) {
    case AccessWrapperText::requestReason:
      return enum_localization::nameOf(
          {"You must submit a request for editing access",
           "Anda mesti menghantar permintaan untuk akses penyuntingan",
           "Необходимо отправить запрос на получение доступа к редактированию",
           "คุณต้องส่งคำขอสำหรับการแก้ไขการเข้าถึง"});
    case AccessWrapperText::sentNoOwner:
      return enum_localization::nameOf(
          {"Request sent. This card has no owner: the team coach must confirm the request, or "
           "the tournament organizer if the coach is not in the app.",
           "Permintaan dihantar. Kad ini tiada pemilik: jurulatih pasukan mesti mengesahkan "
           "permintaan, atau penganjur kejohanan jika jurulatih tiada dalam aplikasi.",
           "Запрос отправлен. У карточки нет владельца: подтвердить запрос должен тренер "
           "команды, а если тренера в приложении нет — организатор турнира.",
           "ส่งคำขอแล้ว การ์ดนี้ไม่มีเจ้าของ: โค้ชของทีมต้องยืนยันคำขอ "
           "หรือผู้จัดการแข่งขันหากโค้ชไม่อยู่ในแอป"});
    case AccessWrapperText::sent:
      return enum_localization::nameOf(
          {"Request sent. The person responsible will reply as soon as they can.",
           "Permintaan dihantar. Orang yang bertanggungjawab akan membalas sebaik sahaja boleh.",
           "Запрос отправлен. Ответственный ответит, как только сможет.",
           "ส่งคำขอแล้ว ผู้รับผิดชอบจะตอบกลับทันทีที่ทำได้"});
  }
  return {};
}

}  // namespace login
