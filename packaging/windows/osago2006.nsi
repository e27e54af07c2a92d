; SPDX-License-Identifier: MIT
; The installer of the calculator for Windows, per user by default: no
; administrator rights, the program in the user's own
; %LOCALAPPDATA%\Programs\osago2006, so that Towns\city.dat beside it stays the
; user's to replace. makensis -INPUTCHARSET UTF8 with
;   -DVERSION=1.0.0 -DSTAGE=DIR -DFILES_NSH=FILE -DICON=FILE.ico -DOUTFILE=SETUP.exe
; STAGE is the folder the user gets (the same as the portable zip); FILES_NSH
; lists its files (stage.cmake). Silent: SETUP.exe /S [/D=FOLDER].
Unicode true
; The program is for x86-64 only, and so is its installer (Wine, for one, may
; run 64-bit programs alone).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PRODUCT "Расчет тарифа по ОСАГО 2006"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\osago2006"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\osago2006"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка: ${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© osago2006 developers, MIT licence"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\osago2006.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

!include "${FILES_NSH}"

; Pushes 1 when the files on the stack (first, second) hold the same bytes, else 0.
!macro SameFileFunction prefix
Function ${prefix}SameFile
  Exch $1 ; the second
  Exch
  Exch $0 ; the first
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  StrCpy $6 0
  ClearErrors
  FileOpen $2 $0 r
  IfErrors done
  FileOpen $3 $1 r
  IfErrors close_first
  FileSeek $2 0 END $4
  FileSeek $3 0 END $5
  StrCmp $4 $5 0 close_both
  FileSeek $2 0 SET
  FileSeek $3 0 SET
  loop:
    ClearErrors
    FileReadByte $2 $4
    IfErrors same
    FileReadByte $3 $5
    StrCmp $4 $5 loop close_both
  same:
    StrCpy $6 1
  close_both:
    FileClose $3
  close_first:
    FileClose $2
  done:
  StrCpy $0 $6
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro SameFileFunction ""
!insertmacro SameFileFunction "un."

Section "Install"
  SetShellVarContext current
  ; The territory file is put in place when there is none, or when it is still
  ; the example an earlier installation shipped; one the user made stays.
  StrCpy $R0 1
  IfFileExists "$INSTDIR\Towns\city.dat" 0 compared
    Push "$INSTDIR\Towns\city.dat"
    Push "$INSTDIR\Towns\example-city.dat"
    Call SameFile
    Pop $R0
  compared:
  !insertmacro InstallFiles
  StrCmp $R0 1 0 kept
    SetOutPath "$INSTDIR\Towns"
    File "${STAGE}\Towns\city.dat"
  kept:
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\osago2006.exe" "" "$INSTDIR\osago2006.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\osago2006.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "osago2006"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; A territory file the user put in place of the example stays, with its folder.
  Push "$INSTDIR\Towns\city.dat"
  Push "$INSTDIR\Towns\example-city.dat"
  Call un.SameFile
  Pop $R0
  StrCmp $R0 1 0 user_file
    Delete "$INSTDIR\Towns\city.dat"
  user_file:
  !insertmacro UninstallFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
