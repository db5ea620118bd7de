VOL „¢¢ž¤ ¡âª ¢â¥œ ª (English - Greek)
001 water¤œ¨æ
002 seaŸá¢˜©©˜
003 sunã¢ ¦ª
004 house©§å« 
005 friend­å¢¦ª
006 bread¯à£å
007 thank youœ¬®˜¨ ©«é
008 yes¤˜ 