# The sample game's voiced lines: file name (the speaker code first, as the
# voice volume settings know it), the words spoken (in kana: espeak-ng reads
# no kanji), the espeak-ng voice. tak = 真壁透, hal = 桐生沙耶, shu = 早瀬修一.
set(SAMPLE_VOICES
  tak_0001 "かねが、ひとつ？くじを、すぎたばかりだというのに。" ja+m3
  tak_0002 "とけいやしきから、よびだしだ。いってみるか。" ja+m3
  tak_0003 "とまったのは、いちどに、ですか？" ja+m3
  tak_0004 "きみは、くじじゅっぷんに、どこにいた？" ja+m3
  tak_0005 "かねがひとつなったのは、いとがきれた、あいずだった。" ja+m3
  tak_0006 "なぞは、まだ、はじまったばかりだ。" ja+m3
  hal_0001 "きてくださったんですね。やしきじゅうのとけいが、くじじゅっぷんで、とまっているんです。" ja+f2
  hal_0002 "ええ。おじの、かたみの、はしらどけいまで。" ja+f2
  hal_0003 "くじには、しょさいにいました。とけいのおとが、きゅうにきえて。" ja+f2
  hal_0004 "ろうかのほうです！はやせさんかしら。" ja+f2
  shu_0001 "す、すみません！きゃたつを、たおしてしまって。とけいを、みてまわっていたんです。" ja+m1
  shu_0002 "ぼ、ぼくは、にわで、とけいとうのかねを、きいていました！" ja+m1
  # the configuration's voice page plays these samples (code and four digits)
  hal0001 "わたしのこえは、このくらいで、よろしいですか？" ja+f2
  tak0001 "このおおきさで、きこえるか？" ja+m3
  shu0001 "ぼ、ぼくのこえ、きこえてますか？" ja+m1
  fa10001 "ほかのひとのこえは、このおおきさです。" ja+f3
  aok0003 "ほかのひとのこえは、このおおきさです。" ja+f3
  # the previews' lines, spoken over their closing pictures
  kto0810 "とけいは、うそをつかない。" ja+m3
  kto0056a "あのよる、かねは、ひとつしか、ならなかった。" ja+m3
  kto0754 "もうひとつのとけいが、まだ、とまっている。" ja+m3
)
